// The assignment's cue cards in the order they are spoken: per presentation
// its slides, then the cards on the headings of the main text; printed as
// cards to cut out or saved as text.

import { useMemo, useState, type ReactElement } from 'react';
import { useNavigate } from 'react-router-dom';
import { ExternalLink, FileDown, FileText, Link2, Printer } from 'lucide-react';
import { listAssignmentCards, moveCueCard, type CueCardRow } from '../../../data/cueCards';
import { getNote, saveNoteContent } from '../../../data/notes';
import { useLiveQuery } from '../../../data/useLiveQuery';
import { saveBytes, savedWhere } from '../../../export/saveBytes';
import { flushAllAutosaves } from '../../../shell/autosave';
import { Button } from '../../../shell/kit/Button';
import { LoadError } from '../../../shell/kit/LoadError';
import { PageSpinner } from '../../../shell/kit/page';
import { useToast } from '../../../shell/kit/toast';
import { useAction } from '../../../shell/kit/useAction';
import { Menu } from '../../../shell/Menu';
import { parseDeck, serializeDeck } from '../model/deckContent';
import {
  cardCount, deckSlides, documentHeadings, GENERAL_LABEL, groupCards, type CardGroup, type Presentation,
} from './cardGroups';
import { cardsDocumentTitle, cueCardsTextBytes } from './cardsText';
import { CueCardList } from './CueCardList';
import './cards.css';

const LIVE_TABLES = ['cue_card', 'cue_card.content', 'note', 'assignment_link'];

export interface AssignmentCardTabProps {
  assignmentId: string;
  /** The assignment's title as edited. */
  title: string;
  /** The assignment's notes, own and linked. */
  items: ReadonlyArray<{ id: string; kind: string }>;
  mainNoteId: string | null;
  /** Saves what the page has pending; run before opening another page. */
  beforeLeave: () => Promise<unknown>;
}

/** A presentation as the tab shows it; `unstored` when its slides are only the default ones read from blank content. */
interface ShownPresentation extends Presentation {
  unstored: boolean;
}

interface TabData {
  cards: CueCardRow[];
  presentations: ShownPresentation[];
  headings: string[];
}

/**
 * A new presentation has blank content, which reads as one slide with a new
 * id every time: the tab keeps one reading and stores it before a card is
 * tied to one of its slides.
 */
function shownPresentation(id: string, title: string, content: string): ShownPresentation {
  if (content.trim() !== '') return { id, title, content, unstored: false };
  return { id, title, content: serializeDeck(parseDeck(content)).json, unstored: true };
}

async function keepSlides(presentation: ShownPresentation): Promise<void> {
  if (!presentation.unstored) return;
  const { text } = serializeDeck(parseDeck(presentation.content));
  await saveNoteContent(presentation.id, presentation.content, text);
}

async function loadTab(assignmentId: string, presentationIds: readonly string[], mainNoteId: string | null): Promise<TabData> {
  const [cards, notes, main] = await Promise.all([
    listAssignmentCards(assignmentId),
    Promise.all(presentationIds.map((id) => getNote(id))),
    mainNoteId ? getNote(mainNoteId) : Promise.resolve(null),
  ]);
  const presentations = notes.flatMap((note) => (note ? [shownPresentation(note.id, note.title, note.content_json)] : []));
  return { cards, presentations, headings: documentHeadings(main?.content_json) };
}

const lookupIn = (presentations: readonly Presentation[]) => (deckId: string) =>
  presentations.find((presentation) => presentation.id === deckId)?.title;

export function AssignmentCardTab({ assignmentId, title, items, mainNoteId, beforeLeave }: AssignmentCardTabProps) {
  const navigate = useNavigate();
  const action = useAction();
  const toast = useToast();
  const presentationIds = items.filter((item) => item.kind === 'presentation').map((item) => item.id);
  const idsKey = presentationIds.join(',');
  const live = useLiveQuery(() => loadTab(assignmentId, presentationIds, mainNoteId), [assignmentId, idsKey, mainNoteId], {
    tables: LIVE_TABLES,
  });
  const data = live.data;
  const groups = useMemo(() => (data ? groupCards(data.cards, data.presentations, data.headings) : []), [data]);
  const [newAnchor, setNewAnchor] = useState<string | null>(null);

  if (live.error && !data) return <LoadError title="Talekortene kunne ikke indlæses" error={live.error} onRetry={live.reload} />;
  if (!data) return <PageSpinner />;

  const total = cardCount(groups);
  const anchorGroups = groups.filter((group) => group.kind === 'anchor');
  const anchors: Array<string | null> = [null, ...data.headings];
  const chosenAnchor = anchors.includes(newAnchor) ? newAnchor : null;
  const chosenHasGroup = anchorGroups.some((group) => group.anchor === chosenAnchor);

  const save = (format: 'pdf' | 'txt') =>
    void action(async () => {
      // The newest words count: pending card texts are written, then read back.
      await flushAllAutosaves();
      const fresh = await loadTab(assignmentId, presentationIds, mainNoteId);
      const freshGroups = groupCards(fresh.cards, fresh.presentations, fresh.headings);
      const deckTitle = lookupIn(fresh.presentations);
      const bytes =
        format === 'pdf'
          ? (await import('./cueCardsPdf')).cueCardsPdf(title, freshGroups, deckTitle)
          : cueCardsTextBytes(title, freshGroups, deckTitle);
      const type = format === 'pdf' ? { extension: 'pdf', name: 'PDF' } : { extension: 'txt', name: 'Tekst' };
      const saved = await saveBytes(bytes, cardsDocumentTitle(title), type);
      if (saved !== null) toast(`Talekort gemt som ${format === 'pdf' ? 'PDF' : 'tekst'} ${await savedWhere(saved)}`);
    })();

  const openPresentation = async (noteId: string) => {
    await beforeLeave();
    navigate(`/notes/${noteId}`);
  };

  const moveMenu = (label: string, choices: Array<{ label: string; onSelect: () => void }>) => (
    <Menu
      items={choices}
      trigger={(props) => (
        <button type="button" className="cue-card-action" aria-label={label} title={label} {...props}>
          <Link2 size={14} aria-hidden />
        </button>
      )}
    />
  );

  const slideMenu = (presentation: ShownPresentation) => {
    const slides = deckSlides(presentation.content);
    const tie = action(async (cardId: string, slideId: string) => {
      await keepSlides(presentation);
      await moveCueCard(cardId, { slideId });
    });
    return (card: CueCardRow) =>
      moveMenu(
        'Knyt til slide',
        slides.map((slide) => ({ label: slide.label, onSelect: () => void tie(card.id, slide.id) })),
      );
  };

  const anchorMenu = (card: CueCardRow) =>
    moveMenu(
      'Knyt til en del af opgaven',
      anchors.map((anchor) => ({ label: anchor ?? GENERAL_LABEL, onSelect: () => void action(moveCueCard)(card.id, { anchor }) })),
    );

  const groupBlock = (group: CardGroup, list: ReactElement) => (
    <section key={group.key} className="card-group" aria-label={group.label}>
      <h4 className="card-group-label">{group.label}</h4>
      {list}
    </section>
  );

  return (
    <div className="card-tab">
      <div className="card-tab-header">
        <p className="card-tab-lead">
          {total > 0 ? `${total} talekort i den rækkefølge, du skal sige dem.` : 'Talekort hjælper dig med at holde tråden, når du fremlægger.'}
        </p>
        <Button size="sm" variant="secondary" icon={<Printer size={14} aria-hidden />} disabled={total === 0} onClick={() => save('pdf')}>
          Udskriv (PDF)
        </Button>
        <Button size="sm" variant="secondary" icon={<FileDown size={14} aria-hidden />} disabled={total === 0} onClick={() => save('txt')}>
          Gem som tekst
        </Button>
      </div>

      {data.presentations.map((presentation) => {
        const looseActions = slideMenu(presentation);
        return (
          <section key={presentation.id} className="card-section" aria-label={presentation.title}>
            <div className="card-section-head">
              <h3 className="card-section-title">{presentation.title}</h3>
              <Button size="sm" variant="ghost" icon={<ExternalLink size={14} aria-hidden />} onClick={() => void openPresentation(presentation.id)}>
                Åbn præsentation
              </Button>
            </div>
            {groups
              .filter((group) => group.deckId === presentation.id)
              .map((group) =>
                groupBlock(
                  group,
                  <CueCardList
                    cards={group.cards}
                    target={{ deckId: presentation.id, slideId: group.slideId ?? null }}
                    numberFrom={group.numberFrom}
                    compact
                    emptyText="Ingen talekort til denne slide."
                    extraActions={group.kind === 'loose' ? looseActions : undefined}
                    beforeAdd={() => keepSlides(presentation)}
                  />,
                ),
              )}
          </section>
        );
      })}

      <section className="card-section" aria-label="Uden præsentation">
        <div className="card-section-head">
          <h3 className="card-section-title">
            <FileText size={16} aria-hidden /> Uden præsentation
          </h3>
        </div>
        <p className="card-section-hint">
          Til en mundtlig fremlæggelse uden slides — knyt gerne kortene til en del af din opgavetekst (dens overskrifter).
        </p>
        {anchorGroups.map((group) =>
          groupBlock(
            group,
            <CueCardList
              cards={group.cards}
              target={{ assignmentId, anchor: group.anchor ?? null }}
              numberFrom={group.numberFrom}
              compact
              extraActions={anchorMenu}
            />,
          ),
        )}
        {!chosenHasGroup && (
          <div className="card-new-box">
            <label className="card-new-choice">
              Nye kort til
              <select
                value={anchors.indexOf(chosenAnchor)}
                onChange={(event) => setNewAnchor(anchors[Number(event.target.value)] ?? null)}
              >
                {anchors.map((anchor, index) => (
                  <option key={anchor ?? ''} value={index}>
                    {anchor ?? GENERAL_LABEL}
                  </option>
                ))}
              </select>
            </label>
            <CueCardList cards={[]} target={{ assignmentId, anchor: chosenAnchor }} numberFrom={total + 1} compact emptyText="" />
          </div>
        )}
      </section>
    </div>
  );
}
