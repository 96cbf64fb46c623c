// Subject icons and colours (the values stored in subject.icon and
// subject.color), their drawings, the two pickers and the form fields that
// hold them.

import {
  Atom, BookOpen, Brain, Calculator, ChartColumn, Code, Coins, Dumbbell, Earth, FlaskConical,
  GraduationCap, HeartPulse, Landmark, Languages, Leaf, Music, Palette, PenTool, Scale, Wrench,
  type LucideIcon,
} from 'lucide-react';
import { classNames } from './format';
import { Field } from './inputs';

// Labels name the drawing, for the picker's buttons.
export const SUBJECT_ICONS: ReadonlyArray<{ key: string; label: string; Icon: LucideIcon }> = [
  { key: 'book', label: 'Bog', Icon: BookOpen },
  { key: 'calc', label: 'Lommeregner', Icon: Calculator },
  { key: 'lab', label: 'Kolbe', Icon: FlaskConical },
  { key: 'globe', label: 'Globus', Icon: Earth },
  { key: 'music', label: 'Musik', Icon: Music },
  { key: 'art', label: 'Palet', Icon: Palette },
  { key: 'code', label: 'Kode', Icon: Code },
  { key: 'history', label: 'Historie', Icon: Landmark },
  { key: 'lang', label: 'Sprog', Icon: Languages },
  { key: 'sport', label: 'Sport', Icon: Dumbbell },
  { key: 'econ', label: 'Økonomi', Icon: Coins },
  { key: 'chart', label: 'Diagram', Icon: ChartColumn },
  { key: 'grad', label: 'Studiehue', Icon: GraduationCap },
  { key: 'atom', label: 'Atom', Icon: Atom },
  { key: 'bio', label: 'Blad', Icon: Leaf },
  { key: 'design', label: 'Pen', Icon: PenTool },
  { key: 'psych', label: 'Hjerne', Icon: Brain },
  { key: 'craft', label: 'Værktøj', Icon: Wrench },
  { key: 'health', label: 'Sundhed', Icon: HeartPulse },
  { key: 'law', label: 'Vægt', Icon: Scale },
];

export type SubjectColor = 'sky' | 'mint' | 'butter' | 'coral' | 'lavender';

export const SUBJECT_COLORS: ReadonlyArray<{ key: SubjectColor; label: string; swatch: string }> = [
  { key: 'sky', label: 'Himmelblå', swatch: '#55B4E8' },
  { key: 'mint', label: 'Mint', swatch: '#9ED3AC' },
  { key: 'butter', label: 'Smør', swatch: '#FFD86B' },
  { key: 'coral', label: 'Koral', swatch: '#FF9F82' },
  { key: 'lavender', label: 'Lavendel', swatch: '#B9A0F2' },
];

/** The icon drawing of a key; an unknown key draws the open book. */
export function subjectIconFor(key: string | null | undefined): LucideIcon {
  return SUBJECT_ICONS.find((entry) => entry.key === key)?.Icon ?? BookOpen;
}

/** The tint class of a colour key; an unknown key gets the sky tint. */
export function tintClass(color: string | null | undefined): string {
  return `tint-${SUBJECT_COLORS.some((entry) => entry.key === color) ? color : 'sky'}`;
}

export function SubjectIcon({ icon, size = 20, className }: { icon: string | null | undefined; size?: number; className?: string }) {
  const Icon = subjectIconFor(icon);
  return <Icon size={size} strokeWidth={2.2} className={className} aria-hidden="true" />;
}

const BADGE_ICON_SIZE = { sm: 15, md: 18, lg: 24 } as const;

export function SubjectBadge({
  icon,
  color,
  size = 'md',
}: {
  icon: string | null | undefined;
  color: string | null | undefined;
  size?: 'sm' | 'md' | 'lg';
}) {
  return (
    <span className={classNames('subject-badge', `subject-badge-${size}`, tintClass(color), 'bg-tint', 'text-tint')}>
      <SubjectIcon icon={icon} size={BADGE_ICON_SIZE[size]} />
    </span>
  );
}

export function ColorPicker({ value, onChange }: { value: string; onChange: (color: SubjectColor) => void }) {
  return (
    <div className="color-picker" role="group">
      {SUBJECT_COLORS.map((color) => (
        <button
          key={color.key}
          type="button"
          className={classNames('color-swatch', value === color.key && 'is-chosen')}
          style={{ background: color.swatch }}
          title={color.label}
          aria-label={color.label}
          aria-pressed={value === color.key}
          onClick={() => onChange(color.key)}
        />
      ))}
    </div>
  );
}

export function IconPicker({ value, onChange, color }: { value: string; onChange: (icon: string) => void; color: string }) {
  return (
    <div className="icon-picker" role="group">
      {SUBJECT_ICONS.map(({ key, label, Icon }) => {
        const chosen = value === key;
        return (
          <button
            key={key}
            type="button"
            className={classNames('icon-choice', chosen && ['is-chosen', tintClass(color), 'bg-tint', 'text-tint'].join(' '))}
            title={label}
            aria-label={label}
            aria-pressed={chosen}
            onClick={() => onChange(key)}
          >
            <Icon size={17} strokeWidth={2.2} aria-hidden="true" />
          </button>
        );
      })}
    </div>
  );
}

/** The "Farve" and "Ikon" fields of the subject forms. */
export function SubjectLookFields({
  color,
  icon,
  onColor,
  onIcon,
}: {
  color: string;
  icon: string;
  onColor: (color: SubjectColor) => void;
  onIcon: (icon: string) => void;
}) {
  return (
    <>
      <Field label="Farve">
        <ColorPicker value={color} onChange={onColor} />
      </Field>
      <Field label="Ikon">
        <IconPicker value={icon} onChange={onIcon} color={color} />
      </Field>
    </>
  );
}
