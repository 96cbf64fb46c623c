// A sheet's stored content downloaded as a file: PDF pages in the orientation
// of the sheet's page view, an Excel workbook, or CSV. Pictures and charts
// are loaded and drawn here, where there is a page to draw them on; the
// writers are loaded on first use only.

import type { ExportPicture } from '../../../export/exportDocument';
import { loadExportImages } from '../../../export/loadExportImages';
import { saveBytes } from '../../../export/saveBytes';
import { chartPng, dataUrlBytes } from '../../chartPng';
import type { ExportRequest } from '../../kindRecord';
import { chartDataFromRange } from '../charts/chartData';
import { chartSvg } from '../charts/chartSvg';
import { computeSheet } from '../computeSheet';
import { sheetToCsv } from '../csv';
import { parseSheet, type Sheet } from '../sheetContent';
import { readPageOrientation } from './sheetSettings';

/** The size of a chart in a workbook. */
const WORKBOOK_CHART = { w: 640, h: 384 };

/** The charts whose ranges hold data, as PNG pictures of w × h px drawn at twice that; one that cannot be drawn is left out. */
async function chartPictures(sheet: Sheet, w: number, h: number): Promise<ExportPicture[]> {
  const values = computeSheet(sheet.rows);
  const pictures: ExportPicture[] = [];
  for (const chart of sheet.charts) {
    const data = chartDataFromRange(values, chart.range, chart.type);
    if (!data) continue;
    try {
      const svg = chartSvg(chart.type, data, { width: w, height: h, title: chart.title, style: { bg: '#ffffff' } });
      pictures.push({ bytes: dataUrlBytes(await chartPng(svg, w, h, 2)), w, h, type: 'PNG' });
    } catch (error) {
      console.warn('Chart skipped in export', chart.id, error);
    }
  }
  return pictures;
}

/** The saved path or file name, null after a cancel. */
export async function exportSheet({ title, contentJson, format }: ExportRequest): Promise<string | null> {
  const sheet = parseSheet(contentJson);
  const name = title.trim() || 'Regneark';
  switch (format) {
    case 'csv': {
      // The byte order mark tells spreadsheet programs that the file is UTF-8.
      const bytes = new TextEncoder().encode(`\uFEFF${sheetToCsv(sheet.rows, sheet.fmt)}`);
      return saveBytes(bytes, name, { extension: 'csv', name: 'CSV' });
    }
    case 'xlsx': {
      const [{ sheetToXlsx }, pictures, charts] = await Promise.all([
        import('../files/sheetToXlsx'),
        loadExportImages(sheet.images ?? []),
        chartPictures(sheet, WORKBOOK_CHART.w, WORKBOOK_CHART.h),
      ]);
      const bytes = await sheetToXlsx(sheet, name, pictures, charts.map((chart) => ({ png: chart.bytes, w: chart.w, h: chart.h })));
      return saveBytes(bytes, name, { extension: 'xlsx', name: 'Excel-regneark' });
    }
    case 'pdf': {
      const orientation = readPageOrientation();
      const [{ sheetToPdf, pdfChartSize }, pictures] = await Promise.all([import('../files/sheetToPdf'), loadExportImages(sheet.images ?? [])]);
      const size = pdfChartSize(orientation);
      const charts = await chartPictures(sheet, size.w, size.h);
      return saveBytes(sheetToPdf(sheet, name, orientation, pictures, charts), name, { extension: 'pdf', name: 'PDF' });
    }
    default:
      throw new Error(`A sheet is not written as ${format}`);
  }
}
