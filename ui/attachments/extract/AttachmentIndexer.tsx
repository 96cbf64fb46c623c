// The indexer for as long as the frame is mounted, with a quiet mark in the
// top bar while it reads files. The frame gets it from the entry, because the
// shell sits below the feature modules.

import { useEffect, useSyncExternalStore } from 'react';
import { indexerProgress, startIndexer, subscribeIndexerProgress } from './indexer';
import './indexerMark.css';

export function AttachmentIndexer() {
  useEffect(() => startIndexer(), []);
  const progress = useSyncExternalStore(subscribeIndexerProgress, indexerProgress);
  if (!progress) return null;
  return (
    <div className="indexer-mark" role="status">
      Læser filer … {progress.current} af {progress.total}
    </div>
  );
}
