"""Prints what a workbook holds, one fact a line, for the export tests."""
import sys
import zipfile

import openpyxl

path = sys.argv[1]
wb = openpyxl.load_workbook(path)
print("title=%s" % (wb.properties.title or ""))
print("sheets=%s" % "|".join(wb.sheetnames))
print("epoch=%s" % wb.epoch.date().isoformat())
for ws in wb.worksheets:
    print("dims %s %d %d" % (ws.title, ws.max_row, ws.max_column))
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            kind = "n" if isinstance(c.value, (int, float)) else "s"
            print("cell %s!%s %s %s" % (ws.title, c.coordinate, kind, c.value))
            if kind == "n":
                print("format %s!%s %s" % (ws.title, c.coordinate, c.number_format))
    for ref in ("A1", "A2"):
        c = ws[ref]
        print("style %s!%s bold=%d border=%s" % (ws.title, ref, 1 if c.font.b else 0, c.border.left.style))
    comment = ws["A1"].comment
    print("comment %s=%s" % (ws.title, comment.text if comment else ""))
    for letter, dim in sorted(ws.column_dimensions.items()):
        if dim.width:
            print("width %s!%s %.2f" % (ws.title, letter, dim.width))
print("parts=%s" % "|".join(zipfile.ZipFile(path).namelist()))
