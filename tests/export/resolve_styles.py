"""Prints what each cell of each workbook named looks like, as its styles part
resolves it: "<n>\t<mode>\t<sheet>!<cell>\t<resolved>", one a line, for the
n-th workbook. A styles part in markup-compatibility alternatives is read as
a program that takes the first mc:Choice reads it (mode "choice") and as one
that takes the mc:Fallback (mode "fallback"); any other element where an
entry of a table stands is no entry. An entry is told by its whole content
(local names, attributes in order of name, children), a number format by
its code. Besides, "<n>\t<mode>\tcount\t<table>" for each table whose count
attribute is not the number of its entries."""
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

TABLES = {"numFmts": "numFmt", "fonts": "font", "fills": "fill", "borders": "border",
          "cellStyleXfs": "xf", "cellXfs": "xf", "dxfs": "dxf"}
BUILT_IN = {0: "General", 1: "0", 2: "0.00", 3: "#,##0", 4: "#,##0.00"}
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def local(name):
    return name.rsplit("}", 1)[-1]


def children(element, mode):
    for child in element:
        if local(child.tag) == "AlternateContent":
            chosen = [c for c in child if local(c.tag) == ("Choice" if mode == "choice" else "Fallback")]
            if chosen:
                yield from children(chosen[0], mode)
        else:
            yield child


def content(element, mode):
    attributes = ",".join(f"{local(k)}={v}" for k, v in sorted((local(k), v) for k, v in element.attrib.items()))
    return local(element.tag) + "(" + attributes + ")" + "".join(content(c, mode) for c in children(element, mode)) + "/"


def table_entries(table, entry_name, mode):
    """The entries of a table in that mode; None for one whose number differs
    between the modes (it lies past alternatives that give different numbers
    of entries, or in the longer of them): a reference to it is ambiguous."""
    entries, shifted = [], False
    for child in table:
        if local(child.tag) == "AlternateContent":
            branches = [[e for e in children(b, mode) if local(e.tag) == entry_name] for b in child
                        if local(b.tag) in ("Choice", "Fallback")]
            if not any(local(b.tag) == "Fallback" for b in child):
                branches.append([])
            shortest = min(len(b) for b in branches)
            uneven = any(len(b) != shortest for b in branches)
            taken = [e for e in children(_wrapped(child), mode) if local(e.tag) == entry_name]
            for n, e in enumerate(taken):
                entries.append(None if shifted or (uneven and n >= shortest) else e)
            shifted = shifted or uneven
        elif local(child.tag) == entry_name:
            entries.append(None if shifted else child)
    return entries


def _wrapped(element):
    holder = ET.Element("holder")
    holder.append(element)
    return holder


def resolve_part(zf, name):
    try:
        return ET.fromstring(zf.read(name))
    except KeyError:
        return None


def target(base, rel_target):
    if rel_target.startswith("/"):
        return rel_target[1:]
    return posixpath.normpath(posixpath.join(posixpath.dirname(base), rel_target))


def relationships(zf, part):
    rels = resolve_part(zf, posixpath.join(posixpath.dirname(part), "_rels", posixpath.basename(part) + ".rels"))
    out = {}
    for r in rels if rels is not None else []:
        out[r.get("Id")] = (r.get("Type", "").rsplit("/", 1)[-1], target(part, r.get("Target", "")))
    return out


def escaped(text):
    """The text on one line of its own (a sheet's name, a value may hold a
    line end or a tab)."""
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")


def column_number(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n


def column_letters(n):
    letters = ""
    while n > 0:
        n, rest = divmod(n - 1, 26)
        letters = chr(65 + rest) + letters
    return letters


def report(index, path):
    zf = zipfile.ZipFile(path)
    package = relationships(zf, "")
    workbook = next((t for kind, t in package.values() if kind == "officeDocument"), "xl/workbook.xml")
    rels = relationships(zf, workbook)
    styles_name = next((t for kind, t in rels.values() if kind == "styles"), None)
    styles = resolve_part(zf, styles_name) if styles_name else None
    sheets = []
    root = resolve_part(zf, workbook)
    for sheet in root.iter():
        if local(sheet.tag) == "sheet":
            rid = sheet.get("{%s}id" % REL) or sheet.get("{http://purl.oclc.org/ooxml/officeDocument/relationships}id")
            if rid in rels and rels[rid][0] == "worksheet":
                sheets.append((sheet.get("name"), rels[rid][1]))
    for mode in ("choice", "fallback"):
        tables = {}
        for table in children(styles, mode) if styles is not None else []:
            name = local(table.tag)
            if name in TABLES and name not in tables:
                # (Number formats are told by their ids, not by their places.)
                entries = ([e for e in children(table, mode) if local(e.tag) == "numFmt"] if name == "numFmts"
                           else table_entries(table, TABLES[name], mode))
                tables[name] = entries
                if table.get("count") is not None and table.get("count") != str(len(entries)):
                    print(f"{index}\t{mode}\tcount\t{name}")
        formats = {}
        for f in tables.get("numFmts", []):
            formats.setdefault(int(f.get("numFmtId", "-1")), f.get("formatCode"))

        def entry(table, number):
            entries = tables.get(table, [])
            n = int(number or 0)
            if not 0 <= n < len(entries):
                return "missing"
            return "ambiguous" if entries[n] is None else content(entries[n], mode)

        def resolve(style):
            xfs = tables.get("cellXfs", [])
            if not 0 <= style < len(xfs):
                return "missing" if style else "none"
            xf = xfs[style]
            if xf is None:
                return "ambiguous"
            number = int(xf.get("numFmtId", "0"))
            code = formats[number] if number in formats else BUILT_IN.get(number, f"built-in {number}")
            alignment = "".join(content(c, mode) for c in children(xf, mode) if local(c.tag) == "alignment")
            return "|".join([code, entry("fonts", xf.get("fontId")), entry("fills", xf.get("fillId")),
                             entry("borders", xf.get("borderId")), alignment])

        # Cells share a few styles: each resolved once.
        looks = {}

        def resolved(style):
            if style not in looks:
                looks[style] = resolve(style)
            return looks[style]

        for name, part in sheets:
            sheet = resolve_part(zf, part)
            if sheet is None:
                continue
            for row in sheet.iter():
                if local(row.tag) != "row":
                    continue
                column = 0
                for cell in row:
                    if local(cell.tag) != "c":
                        continue
                    ref = cell.get("r")
                    if ref:
                        column = column_number(ref.rstrip("0123456789"))
                    else:
                        column += 1
                        ref = column_letters(column) + row.get("r", "?")
                    print(f"{index}\t{mode}\t{escaped(name)}!{ref}\t{escaped(resolved(int(cell.get('s', '0'))))}")


for number, workbook_path in enumerate(sys.argv[1:]):
    try:
        report(number, workbook_path)
    except Exception as error:  # a workbook these rules cannot read is said so, once
        print(f"{number}\tunreadable\t{escaped(type(error).__name__ + ': ' + str(error))}")
