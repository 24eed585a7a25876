"""Writes a small hand-made workbook for the reader's limit tests:
argv[1] the file, argv[2] the kind (see KINDS). Each is a well-formed zip
whose parts say something hostile: references past the sheet, huge counts,
parts that unpack to much more than they take, an entry without a name."""
import struct
import sys
import zipfile

MANY_CELLS = 1_000_000
MOST_PICTURES = 1_000
SMALL_BUDGET = 1024 * 1024  # the budgets the limit tests read with
MOST_DEPTH = 256
MOST_ATTRIBUTES = 256
MOST_TEXT = 1024 * 1024

SHEET_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>'
              '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
              'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">')
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def rels(*items):
    body = "".join(f'<Relationship Id="{i}" Type="{REL}{t}" Target="{target}"/>' for i, t, target in items)
    return f'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">{body}</Relationships>'


def sheet(rows="", extra=""):
    return f"{SHEET_HEAD}{extra}<sheetData>{rows}</sheetData></worksheet>"


def cell_rows(reference):
    return f'<row r="1"><c r="{reference}" t="inlineStr"><is><t>x</t></is></c></row>'


def tiny_png(size):
    """A PNG signature followed by filler: the reader keeps picture bytes as they are."""
    return b"\x89PNG\r\n\x1a\n" + struct.pack(">I", size) + b"\0" * size


def drawing(anchors, row="0"):
    one = (f'<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>{row}</xdr:row>'
           '<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="1" cy="1"/><xdr:pic><xdr:blipFill>'
           '<a:blip r:embed="rIdImage"/></xdr:blipFill></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>')
    return ('<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" '
            'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
            f'xmlns:r="{REL[:-1]}">' + one * anchors + "</xdr:wsDr>")


def with_pictures(anchors, row="0"):
    return {
        "xl/worksheets/sheet1.xml": sheet(extra="", rows="") .replace("</worksheet>", '<drawing r:id="rIdD"/></worksheet>'),
        "xl/worksheets/_rels/sheet1.xml.rels": rels(("rIdD", "drawing", "../drawings/drawing1.xml")),
        "xl/drawings/drawing1.xml": drawing(anchors, row),
        "xl/drawings/_rels/drawing1.xml.rels": rels(("rIdImage", "image", "../media/image1.png")),
        "xl/media/image1.png": tiny_png(1 << 20),
    }


def attributes(count):
    return "".join(f' a{i}="{i}"' for i in range(count))


def nested(depth):
    """A sheet whose elements are open `depth` deep (worksheet, sheetData, row, c and v among them)."""
    inner = depth - 5
    return sheet(f'<row r="1"><c r="A1"><v>1{"<x>" * inner}{"</x>" * inner}</v></c></row>')


def text_cell(length):
    return sheet(f'<row r="1"><c r="A1" t="inlineStr"><is><t>{"x" * length}</t></is></c></row>')


def rows_of(count, per_row):
    row = "<c><v>1</v></c>" * per_row
    return "".join(f"<row>{row}</row>" for _ in range(count))


KINDS = {
    "plain": lambda: {"xl/worksheets/sheet1.xml": sheet(cell_rows("B3"))},
    "last column": lambda: {"xl/worksheets/sheet1.xml": sheet(cell_rows("XFD1"))},
    "column past the last": lambda: {"xl/worksheets/sheet1.xml": sheet(cell_rows("XFE1"))},
    "four letters": lambda: {"xl/worksheets/sheet1.xml": sheet(cell_rows("AAAA1"))},
    "nine letters": lambda: {"xl/worksheets/sheet1.xml": sheet(cell_rows("FXSHRXWAA1"))},
    "last row": lambda: {"xl/worksheets/sheet1.xml": sheet(cell_rows("A1048576"))},
    "row past the last": lambda: {"xl/worksheets/sheet1.xml": sheet(cell_rows("A1048577"))},
    "huge row number": lambda: {"xl/worksheets/sheet1.xml": sheet(
        '<row r="2147483647"><c t="inlineStr"><is><t>x</t></is></c></row>')},
    "cell after the last column": lambda: {"xl/worksheets/sheet1.xml": sheet(
        '<row r="1"><c r="XFD1"/><c/></row>')},
    "far cell in every row": lambda: {"xl/worksheets/sheet1.xml": sheet(
        "".join(f'<row r="{r}"><c r="XFD{r}"><v>{r}</v></c></row>' for r in range(1, 4001)))},
    "a million cells": lambda: {"xl/worksheets/sheet1.xml": sheet(rows_of(MANY_CELLS // 1000, 1000))},
    "cells past the held budget": lambda: {"xl/worksheets/sheet1.xml": sheet(rows_of(SMALL_BUDGET // 1000, 1000))},
    "shared texts past the held budget": lambda: {
        "xl/worksheets/sheet1.xml": sheet(),
        "xl/sharedStrings.xml": '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                                + "<si/>" * SMALL_BUDGET + "</sst>"},
    "part unpacking past the budget": lambda: {
        "xl/worksheets/sheet1.xml": sheet(),
        "xl/sharedStrings.xml": " " * (SMALL_BUDGET + 1)},
    "most attributes": lambda: {"xl/worksheets/sheet1.xml": sheet(
        f'<row r="1"><c r="A1"{attributes(MOST_ATTRIBUTES - 1)}><v>1</v></c></row>')},
    "attributes past the bound": lambda: {"xl/worksheets/sheet1.xml": sheet(
        f'<row r="1"><c r="A1"{attributes(MOST_ATTRIBUTES)}><v>1</v></c></row>')},
    "a million attributes on one cell": lambda: {"xl/worksheets/sheet1.xml": sheet(
        f'<row r="1"><c r="A1"{attributes(1_000_000)}><v>1</v></c></row>')},
    "deepest nesting": lambda: {"xl/worksheets/sheet1.xml": nested(MOST_DEPTH)},
    "nesting past the bound": lambda: {"xl/worksheets/sheet1.xml": nested(MOST_DEPTH + 1)},
    "nested three million deep": lambda: {"xl/worksheets/sheet1.xml": nested(3_000_000)},
    "longest text": lambda: {"xl/worksheets/sheet1.xml": text_cell(MOST_TEXT)},
    "text past the bound": lambda: {"xl/worksheets/sheet1.xml": text_cell(MOST_TEXT + 1)},
    "document type": lambda: {"xl/worksheets/sheet1.xml": '<!DOCTYPE worksheet [<!ENTITY a "x">]>' + sheet()},
    "overlapping column widths": lambda: {"xl/worksheets/sheet1.xml": sheet(
        extra="<cols>" + '<col min="1" max="16384" width="9" customWidth="1"/>' * 2 + "</cols>")},
    "one picture, many anchors": lambda: with_pictures(500),
    "too many pictures": lambda: with_pictures(MOST_PICTURES + 1),
    "picture past the last row": lambda: with_pictures(1, "1048576"),
    "entry without a name": lambda: {"xl/worksheets/sheet1.xml": sheet(cell_rows("A1")), "": "stray"},
}


def main():
    path, kind = sys.argv[1], sys.argv[2]
    parts = {
        "[Content_Types].xml": '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                               '<Default Extension="xml" ContentType="application/xml"/></Types>',
        "xl/workbook.xml": '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                           f'xmlns:r="{REL[:-1]}"><sheets><sheet name="Mine" sheetId="1" r:id="rId1"/></sheets>'
                           "</workbook>",
        "xl/_rels/workbook.xml.rels": rels(("rId1", "worksheet", "worksheets/sheet1.xml")),
    }
    parts.update(KINDS[kind]())
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        for name, data in parts.items():
            out.writestr(zipfile.ZipInfo(name), data, compress_type=zipfile.ZIP_DEFLATED)


if __name__ == "__main__":
    main()
