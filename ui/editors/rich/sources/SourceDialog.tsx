// The dialog that adds a source to the library or changes one, with the
// reference shown live as it will read. A kind the selector does not list
// stays selected as it is, so saving never changes it silently.

import { useState, type FormEvent } from 'react';
import { createSource, updateSource, type SourceFields, type SourceRow } from '../../../data/sources';
import { todayIso } from '../../../shell/dates';
import { DateField } from '../../../shell/DateField';
import { Button } from '../../../shell/kit/Button';
import { Field, Select, TextArea, TextInput } from '../../../shell/kit/inputs';
import { Modal } from '../../../shell/kit/Modal';
import { withCurrentOption } from '../../../shell/kit/selectOptions';
import { useAction } from '../../../shell/kit/useAction';
import { inTextCitation, SOURCE_KINDS, type ApaSource } from './apa';
import { ReferenceEntry } from './ReferenceEntry';
import './sources.css';

export interface SourceDialogProps {
  source?: SourceRow;
  assignmentId?: string | null;
  onSaved: (id: string) => void;
  onClose: () => void;
}

type Draft = ApaSource & { note: string };

function startDraft(source: SourceRow | undefined): Draft {
  if (source) {
    const { kind, title, authors, year, publisher, container, url, pages, accessed, note } = source;
    return { kind, title, authors, year, publisher, container, url, pages, accessed, note };
  }
  return { kind: 'web', title: '', authors: '', year: '', publisher: '', container: '', url: '', pages: '', accessed: todayIso(), note: '' };
}

function containerLabel(kind: string): string {
  if (kind === 'article') return 'Tidsskrift / avis';
  if (kind === 'web') return 'Hjemmeside';
  if (kind === 'video') return 'Kanal / platform';
  return 'Indgår i (valgfri)';
}

const KIND_OPTIONS = SOURCE_KINDS.map((entry) => ({ value: entry.id, label: entry.name }));

export function SourceDialog({ source, assignmentId, onSaved, onClose }: SourceDialogProps) {
  const action = useAction();
  const [draft, setDraft] = useState<Draft>(() => startDraft(source));
  const set = (patch: Partial<Draft>) => setDraft((current) => ({ ...current, ...patch }));
  const canSave = draft.title.trim() !== '';
  const online = draft.kind === 'web' || draft.kind === 'video';

  const save = action(async () => {
    const fields: SourceFields = { ...draft, accessed: draft.accessed || null };
    const id = source ? (await updateSource(source.id, fields), source.id) : await createSource(fields, assignmentId ?? null);
    onSaved(id);
    onClose();
  });

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (canSave) void save();
  };

  return (
    <Modal
      open
      onClose={onClose}
      width="lg"
      title={source ? 'Redigér kilde' : 'Ny kilde'}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Annullér
          </Button>
          <Button variant="primary" type="submit" form="source-form" disabled={!canSave}>
            {source ? 'Gem' : 'Tilføj kilde'}
          </Button>
        </>
      }
    >
      <form id="source-form" className="source-form" onSubmit={submit}>
        <Field label="Type">
          <Select value={draft.kind} onChange={(event) => set({ kind: event.target.value })}>
            {withCurrentOption(KIND_OPTIONS, draft.kind, draft.kind || 'Ingen type').map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </Select>
        </Field>
        <Field label="År" hint="Udgivelsesår">
          <TextInput value={draft.year} maxLength={20} placeholder="Fx 2021" onChange={(event) => set({ year: event.target.value })} />
        </Field>
        <div className="source-form-wide">
          <Field label="Titel" required>
            <TextInput
              data-autofocus
              required
              value={draft.title}
              placeholder="Titlen på bogen, artiklen eller siden"
              onChange={(event) => set({ title: event.target.value })}
            />
          </Field>
        </div>
        <div className="source-form-wide">
          <Field
            label="Forfattere"
            hint="Skriv “Efternavn, Fornavn” og adskil flere med semikolon. En organisation skrives uden komma, fx Danmarks Statistik."
          >
            <TextInput value={draft.authors} placeholder="Hansen, Jens; Larsen, Mette" onChange={(event) => set({ authors: event.target.value })} />
          </Field>
        </div>
        <Field label={containerLabel(draft.kind)}>
          <TextInput value={draft.container} onChange={(event) => set({ container: event.target.value })} />
        </Field>
        {draft.kind === 'article' ? (
          <Field label="Sider">
            <TextInput value={draft.pages} placeholder="Fx 12-25" onChange={(event) => set({ pages: event.target.value })} />
          </Field>
        ) : (
          <Field label="Forlag / udgiver">
            <TextInput value={draft.publisher} onChange={(event) => set({ publisher: event.target.value })} />
          </Field>
        )}
        <Field label="Link (URL)">
          <TextInput value={draft.url} placeholder="https://…" onChange={(event) => set({ url: event.target.value })} />
        </Field>
        <div className="field">
          <span className="field-label">Hentet</span>
          <DateField label="Hentet" value={draft.accessed ?? ''} onChange={(iso) => set({ accessed: iso || null })} />
          <span className="field-hint">{online ? 'Dato du læste siden' : 'Kun for netkilder'}</span>
        </div>
        <div className="source-form-wide">
          <Field label="Dine noter om kilden" hint="Hvad bruger du den til? Hvor troværdig er den?">
            <TextArea rows={2} value={draft.note} onChange={(event) => set({ note: event.target.value })} />
          </Field>
        </div>
        {/* Enter in a field sends the form; the footer's button lies outside it. */}
        <button type="submit" hidden disabled={!canSave} />
      </form>
      <div className="source-preview" aria-label="Sådan ser den ud (APA)">
        <div className="source-preview-caption">Sådan ser den ud (APA)</div>
        <ReferenceEntry source={draft} />
        <div className="source-preview-cite">I teksten: {inTextCitation(draft, draft.kind === 'book' ? '12' : undefined)}</div>
      </div>
    </Modal>
  );
}
