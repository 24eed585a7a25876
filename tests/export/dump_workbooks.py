"""Prints what openpyxl finds in each workbook named, one fact a line, each
line led by the workbook's number among the arguments: its sheets in order
with their states, every cell's value (formulas as written), and what the
user set up around the cells (merged cells, conditional formats,
validations, comments, panes, tab colours, hidden rows and columns,
protection, defined names, the date system). A workbook openpyxl cannot
read gives one line that says so."""
import sys
import warnings

import openpyxl


def facts(path):
    wb = openpyxl.load_workbook(path)
    yield "epoch %s" % wb.epoch.date().isoformat()
    yield "sheets %s" % "|".join("%r:%s" % (ws.title, ws.sheet_state) for ws in wb.worksheets + list(wb.chartsheets))
    yield "active %r" % wb.active.title
    # The first tab a window shows, where it is not the first sheet.
    for view in wb.views:
        first = view.firstSheet or 0
        if 0 < first < len(wb.sheetnames):
            yield "first %r" % wb.sheetnames[first]
    for dn in wb.defined_names.definedName:
        sheet = wb.sheetnames[dn.localSheetId] if dn.localSheetId is not None and dn.localSheetId < len(wb.sheetnames) else None
        yield "name %r %r %r" % (dn.name, dn.attr_text, sheet)
    for ws in wb.worksheets:
        t = repr(ws.title)
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None:
                    yield "cell %s!%s %s %r %s" % (t, c.coordinate, type(c.value).__name__, c.value, c.number_format)
                if c.comment is not None:
                    yield "comment %s!%s %r" % (t, c.coordinate, c.comment.text)
        for merged in sorted(str(r) for r in ws.merged_cells.ranges):
            yield "merged %s!%s" % (t, merged)
        for rng in ws.conditional_formatting:
            yield "conditional %s!%s %d" % (t, rng.sqref, len(rng.rules))
        for dv in ws.data_validations.dataValidation:
            yield "validation %s!%s %s" % (t, dv.sqref, dv.type)
        yield "panes %s %s" % (t, ws.freeze_panes)
        yield "tab %s %s" % (t, ws.sheet_properties.tabColor.rgb if ws.sheet_properties.tabColor else None)
        yield "protected %s %s" % (t, ws.protection.sheet)
        for r, dim in sorted(ws.row_dimensions.items()):
            if dim.hidden or dim.outlineLevel:
                yield "row %s!%d hidden=%s level=%s" % (t, r, dim.hidden, dim.outlineLevel)
        for letter, dim in sorted(ws.column_dimensions.items()):
            if dim.hidden:
                yield "column %s!%s hidden" % (t, letter)
        for table in sorted(ws.tables):
            yield "table %s!%s" % (t, table)


warnings.simplefilter("ignore")
for number, path in enumerate(sys.argv[1:]):
    try:
        for fact in facts(path):
            print("%d %s" % (number, fact))
    except Exception as error:  # a workbook openpyxl does not read
        print("%d unreadable %s" % (number, type(error).__name__))
