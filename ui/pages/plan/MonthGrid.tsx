// The month as a grid of weeks, Monday first, each week led by its ISO week
// number. A day shows at most three items and counts the rest.

import { isoWeek, longDateLabel, parseIsoDate } from '../../shell/dates';
import type { AgendaItem } from '../../data/planEvents';
import { classNames } from '../../shell/kit/format';

const DAY_NAMES = ['man', 'tir', 'ons', 'tor', 'fre', 'lør', 'søn'];
const SHOWN_PER_DAY = 3;

export interface MonthGridProps {
  label: string;
  weeks: string[][];
  /** The shown month, 0-based; other days are faded. */
  month: number;
  today: string;
  chosen: string;
  items: readonly AgendaItem[];
  onChoose: (date: string) => void;
  onAdd: (date: string) => void;
}

function itemsByDate(items: readonly AgendaItem[]): Map<string, AgendaItem[]> {
  const byDate = new Map<string, AgendaItem[]>();
  for (const item of items) {
    const list = byDate.get(item.date);
    if (list) list.push(item);
    else byDate.set(item.date, [item]);
  }
  return byDate;
}

export function MonthGrid({ label, weeks, month, today, chosen, items, onChoose, onAdd }: MonthGridProps) {
  const byDate = itemsByDate(items);
  return (
    <div className="month-grid" role="grid" aria-label={label}>
      <div className="month-grid-row month-grid-head" role="row">
        <span className="month-grid-week" role="columnheader">
          uge
        </span>
        {DAY_NAMES.map((name) => (
          <span key={name} className="month-grid-dayname" role="columnheader">
            {name}
          </span>
        ))}
      </div>
      {weeks.map((week) => (
        <div key={week[0]} className="month-grid-row" role="row">
          <span className="month-grid-week" role="rowheader">
            {isoWeek(week[0])}
          </span>
          {week.map((date) => {
            const dayItems = byDate.get(date) ?? [];
            const name = dayItems.length > 0 ? `${longDateLabel(date)}, ${dayItems.length} i kalenderen` : longDateLabel(date);
            return (
              <button
                key={date}
                type="button"
                role="gridcell"
                aria-label={name}
                aria-selected={date === chosen}
                className={classNames(
                  'month-day',
                  date === chosen && 'is-chosen',
                  parseIsoDate(date).getMonth() !== month && 'is-outside',
                )}
                onClick={() => onChoose(date)}
                onDoubleClick={() => onAdd(date)}
              >
                <span className={classNames('month-day-number', date === today && 'is-today')}>
                  {parseIsoDate(date).getDate()}
                </span>
                {dayItems.slice(0, SHOWN_PER_DAY).map((item) => (
                  <span key={`${item.source}:${item.id}`} className={classNames('month-item', item.done && 'is-done')}>
                    <span className={classNames('month-item-dot', `kind-${item.kind}`)} aria-hidden="true" />
                    <span className="month-item-title">{item.title}</span>
                  </span>
                ))}
                {dayItems.length > SHOWN_PER_DAY && (
                  <span className="month-more">{`+${dayItems.length - SHOWN_PER_DAY} mere`}</span>
                )}
              </button>
            );
          })}
        </div>
      ))}
    </div>
  );
}
