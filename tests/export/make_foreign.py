"""Writes a workbook holding what the export cannot carry over, for the tests:
argv[2] names the kind ("formula", "merged", "font", "formats", "plain"), argv[3] the sheet (by
default "Mine")."""
import sys

import openpyxl
from openpyxl.styles import Font

path, kind = sys.argv[1], sys.argv[2]
title = sys.argv[3] if len(sys.argv) > 3 else "Mine"
wb = openpyxl.Workbook()
ws = wb.active
ws.title = title
ws["A1"] = 3
ws["A2"] = "kept text"
if kind == "formula":
    ws["B1"] = "=A1*2"
elif kind == "merged":
    ws.merge_cells("C1:D1")
elif kind == "font":
    ws["A2"].font = Font(color="FF0000")
elif kind == "formats":
    ws["A1"].number_format = "0"
    ws["B1"] = 1234.5
    ws["B1"].number_format = "#,##0"
wb.properties.title = "Halvermont Report For: Estimate1"
wb.save(path)
