// The archive's "Filer": every stored file of the whole database, grouped by
// subject and topic, searchable by name, place and the text read out of it.

import { useEffect, useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { ArrowRight, FolderOpen, Search } from 'lucide-react';
import { fileIcon } from '../../attachments/fileIcon';
import { compareDanish } from '../../data/danishSort';
import { listAttachmentTexts } from '../../data/attachmentText';
import { listFilesWithPlace, type FileWithPlace } from '../../data/places';
import { useLiveQuery } from '../../data/useLiveQuery';
import { Button } from '../../shell/kit/Button';
import { classNames, formatBytes, plural, relativeTime } from '../../shell/kit/format';
import { Select, TextInput } from '../../shell/kit/inputs';
import { LoadError } from '../../shell/kit/LoadError';
import { Card, EmptyState, PageSpinner } from '../../shell/kit/page';
import { tintClass } from '../../shell/kit/subjects';
import { ViewerWithConversions } from '../convertFiles';
import { FILE_TYPE_LABELS, groupFiles, subjectLabel, type FileTypeId } from './fileGroups';
import { useCoalescedReload } from './useCoalescedReload';

const SEARCH_DELAY_MS = 150;
const FILE_TABLES = ['attachment', 'attachment_text', 'note', 'assignment', 'folder', 'subject'];

export async function loadArchiveFiles() {
  const [files, texts] = await Promise.all([listFilesWithPlace(), listAttachmentTexts()]);
  return { files, texts: new Map(texts.map((row) => [row.attachment_id, row.text.toLocaleLowerCase('da')])) };
}

function FileRow({ file, topic, onShow }: { file: FileWithPlace; topic: string; onShow: () => void }) {
  const navigate = useNavigate();
  const Icon = fileIcon(file.mime);
  const where = file.place.where && file.place.where !== topic ? file.place.where : null;
  const line = [where, formatBytes(file.size), relativeTime(file.created_at)].filter(Boolean).join(' · ');
  const goTo = () => {
    if (file.noteId) navigate(`/notes/${file.noteId}`);
    else if (file.assignmentId) navigate(`/assignments/${file.assignmentId}`);
    else navigate(`/subjects/${file.place.subjectId}`);
  };
  return (
    <div className="list-row archive-file">
      <button type="button" className="list-row-main" title="Vis filen" onClick={onShow}>
        <span className="row-tile row-tile-sm archive-tile">
          <Icon size={16} aria-hidden="true" />
        </span>
        <span className="row-text">
          <span className="row-title">{file.file_name}</span>
          <span className="row-line">{line}</span>
        </span>
      </button>
      <Button variant="ghost" size="sm" icon={<ArrowRight size={14} aria-hidden="true" />} onClick={goTo}>
        Gå til
      </Button>
    </div>
  );
}

export function FilesTab() {
  const { data, error, reload } = useLiveQuery(loadArchiveFiles, [], { live: false });
  useCoalescedReload(reload, FILE_TABLES);
  const [search, setSearch] = useState('');
  const [appliedSearch, setAppliedSearch] = useState('');
  const [subjectId, setSubjectId] = useState('all');
  const [type, setType] = useState<FileTypeId>('all');
  const [shown, setShown] = useState<FileWithPlace | null>(null);

  useEffect(() => {
    const timer = setTimeout(() => setAppliedSearch(search), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [search]);
  // Each keystroke draws the page again; the files' texts are searched only when the applied filter changes.
  const groups = useMemo(
    () => (data ? groupFiles(data.files, data.texts, { search: appliedSearch, subjectId, type }) : []),
    [data, appliedSearch, subjectId, type],
  );

  if (error && !data) {
    return (
      <Card>
        <LoadError title="Dine filer kunne ikke indlæses" error={error} onRetry={reload} />
      </Card>
    );
  }
  if (!data) return <PageSpinner />;
  if (data.files.length === 0) {
    return (
      <Card>
        <EmptyState
          mood="wink"
          title="Ingen filer endnu"
          body="Når du vedhæfter eller uploader filer til en note, en opgave eller et fag, bliver de samlet her — sorteret efter fag og emne."
        />
      </Card>
    );
  }

  const subjects = [...new Map(data.files.map((file) => [file.place.subjectId, subjectLabel(file)])).entries()].sort((a, b) =>
    compareDanish(a[1], b[1]),
  );
  const totalSize = data.files.reduce((sum, file) => sum + file.size, 0);

  return (
    <>
      <div className="archive-toolbar">
        <label className="archive-search">
          <Search size={16} aria-hidden="true" />
          <TextInput
            value={search}
            placeholder="Søg i filnavne og i teksten i filerne…"
            aria-label="Søg i filnavne og i teksten i filerne"
            onChange={(event) => setSearch(event.target.value)}
          />
        </label>
        {subjects.length > 1 && (
          <Select aria-label="Filtrér på fag" value={subjectId} onChange={(event) => setSubjectId(event.target.value)}>
            <option value="all">Alle fag</option>
            {subjects.map(([id, label]) => (
              <option key={id} value={id}>
                {label}
              </option>
            ))}
          </Select>
        )}
        <Select aria-label="Filtrér på filtype" value={type} onChange={(event) => setType(event.target.value as FileTypeId)}>
          {FILE_TYPE_LABELS.map((option) => (
            <option key={option.id} value={option.id}>
              {option.label}
            </option>
          ))}
        </Select>
        <span className="archive-summary">{`${plural(data.files.length, 'fil', 'filer')} · ${formatBytes(totalSize)}`}</span>
      </div>
      {groups.length === 0 ? (
        <Card>
          <p className="row-card-note">Ingen filer matcher.</p>
        </Card>
      ) : (
        <div className="archive-groups">
          {groups.map((subject) => (
            <section key={subject.subjectId} aria-label={subject.label}>
              <h2 className={classNames('archive-subject', tintClass(subject.color))}>
                <span className="archive-dot" aria-hidden="true" />
                {subject.label}
              </h2>
              {subject.topics.map((topic) => (
                <div key={topic.topic} className="archive-topic">
                  <h3 className="archive-topic-title">
                    <FolderOpen size={13} aria-hidden="true" />
                    {`${topic.topic} · ${topic.files.length}`}
                  </h3>
                  <Card className="row-card">
                    {topic.files.map((file) => (
                      <FileRow key={file.id} file={file} topic={topic.topic} onShow={() => setShown(file)} />
                    ))}
                  </Card>
                </div>
              ))}
            </section>
          ))}
        </div>
      )}
      {shown && <ViewerWithConversions attachment={shown} onClose={() => setShown(null)} />}
    </>
  );
}
