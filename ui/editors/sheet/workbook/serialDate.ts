// The date text of a workbook's date serial, DD-MM-YYYY with HH:MM when the
// time is not midnight. Serials count days from the workbook's epoch: in the
// 1900 system day 60 is 29 February 1900, a day that never was, kept for
// compatibility, so the days before it lie one day later than a plain count;
// the 1904 system counts from 1 January 1904.

const UNIX_EPOCH_SERIAL = 25569;
const DAYS_1900_TO_1904 = 1462;
const FIRST_TRUE_SERIAL = 61;
const DAY_MS = 86_400_000;

const two = (n: number) => String(n).padStart(2, '0');

/** The date text of `serial`; a serial below 1 is a time of day only. */
export function serialDateText(serial: number, date1904 = false): string {
  let days = serial;
  if (date1904) days += DAYS_1900_TO_1904;
  else if (serial >= 60 && serial < FIRST_TRUE_SERIAL) return `29-02-1900${timeText(Math.round((serial - 60) * DAY_MS))}`;
  else if (serial >= 1 && serial < 60) days += 1;
  const ms = Math.round((days - UNIX_EPOCH_SERIAL) * DAY_MS);
  const at = new Date(ms);
  if (serial < 1) return `${two(at.getUTCHours())}:${two(at.getUTCMinutes())}`;
  return `${two(at.getUTCDate())}-${two(at.getUTCMonth() + 1)}-${at.getUTCFullYear()}${timeText(ms)}`;
}

function timeText(ms: number): string {
  const at = new Date(ms);
  const [hours, minutes] = [at.getUTCHours(), at.getUTCMinutes()];
  return hours || minutes ? ` ${two(hours)}:${two(minutes)}` : '';
}
