// The assignment's sources as reference entries, with whether the texts
// cite each, and the ways to add, change, open, unlink and delete them.

import { useState } from 'react';
import { Copy, ExternalLink, Library, MoreHorizontal, Pencil, Plus, Trash2, Unlink } from 'lucide-react';
import { deleteSource, linkSourceToAssignment, listSources, unlinkSourceFromAssignment, type SourceRow } from '../../data/sources';
import { useLiveQuery } from '../../data/useLiveQuery';
import { bibliographyText, sortSources, sourceKindName } from '../../editors/rich/sources/apa';
import { ReferenceEntry } from '../../editors/rich/sources/ReferenceEntry';
import { SourceDialog } from '../../editors/rich/sources/SourceDialog';
import { openLink } from '../../editors/openLink';
import { Button } from '../../shell/kit/Button';
import { useDialogs } from '../../shell/kit/dialogs';
import { LoadError } from '../../shell/kit/LoadError';
import { Modal } from '../../shell/kit/Modal';
import { Spinner } from '../../shell/kit/page';
import { useToast } from '../../shell/kit/toast';
import { useAction } from '../../shell/kit/useAction';
import { Menu, type MenuItem } from '../../shell/Menu';
import { loadSourcesTab, SOURCES_TAB_TABLES } from './sourcesTabData';

type Editing = { source?: SourceRow } | null;

export function SourcesTab({ assignmentId }: { assignmentId: string }) {
  const toast = useToast();
  const action = useAction();
  const { confirm } = useDialogs();
  const [editing, setEditing] = useState<Editing>(null);
  const [library, setLibrary] = useState(false);
  const data = useLiveQuery(() => loadSourcesTab(assignmentId), [assignmentId], { tables: SOURCES_TAB_TABLES });

  const copy = async () => {
    if (!data.data) return;
    try {
      await navigator.clipboard.writeText(bibliographyText(data.data.sources));
      toast('Litteraturlisten er kopieret');
    } catch (error) {
      console.error(error);
      toast('Kunne ikke kopiere', 'error');
    }
  };

  const askDelete = async (source: SourceRow) => {
    const yes = await confirm({
      title: 'Slet kilden permanent?',
      body: 'Den fjernes fra alle opgaver. Henvisninger i dine tekster beholder deres tekst, men vises med rødt.',
      confirmLabel: 'Slet',
      danger: true,
    });
    if (yes) await action(deleteSource, 'Kilde slettet')(source.id);
  };

  const menu = (source: SourceRow): MenuItem[] => [
    { label: 'Redigér', icon: <Pencil size={16} />, onSelect: () => setEditing({ source }) },
    ...(source.url.trim()
      ? [{ label: 'Åbn link', icon: <ExternalLink size={16} />, onSelect: () => openLink(source.url) }]
      : []),
    {
      label: 'Fjern fra opgaven',
      icon: <Unlink size={16} />,
      onSelect: () =>
        void action(unlinkSourceFromAssignment, 'Fjernet fra opgaven — kilden er stadig i dit bibliotek')(assignmentId, source.id),
    },
    'divider',
    { label: 'Slet fra biblioteket…', icon: <Trash2 size={16} />, danger: true, onSelect: () => void askDelete(source) },
  ];

  return (
    <div className="sources-tab">
      <div className="sources-top">
        <p className="field-note">
          Kilder du bruger i opgaven. Henvis til dem i teksten med <strong>kildehenvisning</strong>-knappen i værktøjslinjen, og
          indsæt en litteraturliste, der opdaterer sig selv.
        </p>
        <div className="sources-buttons">
          <Button
            size="sm"
            variant="ghost"
            icon={<Copy size={14} aria-hidden />}
            disabled={!data.data?.sources.length}
            onClick={() => void copy()}
          >
            Kopiér litteraturliste
          </Button>
          <Button size="sm" variant="secondary" icon={<Library size={14} aria-hidden />} onClick={() => setLibrary(true)}>
            Fra bibliotek…
          </Button>
          <Button size="sm" variant="primary" icon={<Plus size={14} aria-hidden />} onClick={() => setEditing({})}>
            Ny kilde
          </Button>
        </div>
      </div>

      {data.error ? (
        <LoadError title="Kilderne kunne ikke indlæses" error={data.error} onRetry={data.reload} />
      ) : !data.data ? (
        <div className="assignments-list-spinner">
          <Spinner />
        </div>
      ) : data.data.sources.length === 0 ? (
        <p className="dashed-box">Ingen kilder endnu. Tilføj de bøger, artikler og hjemmesider, du bruger.</p>
      ) : (
        <div className="source-cards">
          {data.data.sources.map((source) => {
            const cited = data.data!.cited.has(source.id);
            return (
              <div key={source.id} className="source-card card" data-testid="source-card">
                <div className="source-card-main">
                  <ReferenceEntry source={source} />
                  <div className="source-chips">
                    <span className="chip-static">{sourceKindName(source.kind)}</span>
                    <span className={cited ? 'chip-static chip-mint' : 'chip-static chip-butter'}>
                      {cited ? 'Henvist til i teksten' : 'Ikke henvist til endnu'}
                    </span>
                  </div>
                  {source.note.trim() && <p className="source-remark">{source.note}</p>}
                </div>
                <Menu
                  items={menu(source)}
                  trigger={(props) => (
                    <Button variant="ghost" size="icon" aria-label="Handlinger for kilde" title="Handlinger for kilde" {...props}>
                      <MoreHorizontal size={16} aria-hidden />
                    </Button>
                  )}
                />
              </div>
            );
          })}
        </div>
      )}

      {editing && (
        <SourceDialog
          source={editing.source}
          assignmentId={editing.source ? undefined : assignmentId}
          onSaved={() => {}}
          onClose={() => setEditing(null)}
        />
      )}
      {library && <LibraryDialog assignmentId={assignmentId} linked={data.data?.sources ?? []} onClose={() => setLibrary(false)} />}
    </div>
  );
}

function LibraryDialog({ assignmentId, linked, onClose }: { assignmentId: string; linked: SourceRow[]; onClose: () => void }) {
  const action = useAction();
  const all = useLiveQuery(listSources, [], { tables: ['source', 'assignment_source'] });
  const linkedIds = new Set(linked.map((source) => source.id));
  const rest = all.data ? sortSources(all.data.filter((source) => !linkedIds.has(source.id))) : undefined;
  return (
    <Modal open onClose={onClose} width="lg" title="Tilknyt kilder fra dit bibliotek" description="Kilder du har brugt i andre opgaver.">
      {all.error ? (
        <LoadError title="Dit kildebibliotek kunne ikke indlæses" error={all.error} onRetry={all.reload} />
      ) : !rest ? (
        <Spinner />
      ) : rest.length === 0 ? (
        <p className="dashed-box">Der er ingen andre kilder i dit bibliotek.</p>
      ) : (
        <div className="library-list">
          {rest.map((source) => (
            <div key={source.id} className="library-row">
              <ReferenceEntry source={source} />
              <Button size="sm" variant="soft" onClick={() => void action(linkSourceToAssignment, 'Kilden er tilknyttet')(assignmentId, source.id)}>
                Tilknyt
              </Button>
            </div>
          ))}
        </div>
      )}
    </Modal>
  );
}
