// The root: opens the database before anything else is shown, then mounts the
// shared providers and the route table. A failed opening mounts nothing but
// the failure screen, so no page can touch the database.

import { lazy, Suspense, useEffect, useState, type ReactNode } from 'react';
import { createHashRouter, Navigate, RouterProvider, type RouteObject } from 'react-router-dom';
import { asError } from './data/failures';
import { GuideGate } from './onboarding/GuideGate';
import HomePage from './pages/HomePage';
import { ActiveContextProvider } from './shell/ActiveContext';
import { BrandMark } from './shell/kit/brand';
import { nextPaint } from './shell/paintMark';
import { DamagedDataHelpProvider } from './shell/kit/damagedDataHelp';
import { DialogProvider } from './shell/kit/dialogs';
import { ToastProvider } from './shell/kit/toast';
import { Layout } from './shell/Layout';
import { RestoreNotice } from './backup/RestoreNotice';
import { SnapshotRestoreLink } from './backup/SnapshotRestoreLink';
import { StartupFailure } from './backup/StartupFailure';
import { UpdateBanner } from './updates/UpdateBanner';
import { UpdateDialog } from './updates/UpdateDialog';
import { UpdatesProvider } from './updates/UpdatesProvider';
import { startRead, type ReadAhead } from './startRead';

const EducationsPage = lazy(() => import('./pages/EducationsPage'));
const SubjectsPage = lazy(() => import('./pages/SubjectsPage'));
const SubjectWorkspacePage = lazy(() => import('./pages/SubjectWorkspacePage'));
const NoteEditorPage = lazy(() => import('./pages/NoteEditorPage'));
const AssignmentsPage = lazy(() => import('./pages/assignments/AssignmentsPage'));
const NewAssignmentPage = lazy(() => import('./pages/assignments/NewAssignmentPage'));
const AssignmentPage = lazy(() => import('./pages/assignments/AssignmentPage'));
const PlanPage = lazy(() => import('./pages/plan/PlanPage'));
const GlossaryPage = lazy(() => import('./pages/terms/GlossaryPage'));
const ArchivePage = lazy(() => import('./pages/archive/ArchivePage'));
const SettingsPage = lazy(() => import('./pages/settings/SettingsPage'));

// Not needed for the first screen: the viewer, with its conversions, loads
// on its first use, the indexer once the first screen has been painted.
const AttachmentViewer = lazy(() =>
  import('./pages/convertFiles').then(({ ViewerWithConversions }) => ({ default: ViewerWithConversions })),
);
const AttachmentIndexer = lazy(() =>
  nextPaint()
    .then(() => import('./attachments/extract/AttachmentIndexer'))
    .then(({ AttachmentIndexer }) => ({ default: AttachmentIndexer })),
);

// The home page is part of the entry module; every other page is a lazy
// component, loaded on its first visit, whose module name is its chunk name.
export const pageRoutes: RouteObject[] = [
  { index: true, element: <HomePage /> },
  { path: 'notes', element: <Navigate to="/subjects" replace /> },
  { path: 'notes/:id', element: <NoteEditorPage /> },
  { path: 'assignments', element: <AssignmentsPage /> },
  { path: 'assignments/new', element: <NewAssignmentPage /> },
  { path: 'assignments/:id', element: <AssignmentPage /> },
  { path: 'subjects', element: <SubjectsPage /> },
  { path: 'subjects/:id', element: <SubjectWorkspacePage /> },
  { path: 'educations', element: <EducationsPage /> },
  { path: 'plan', element: <PlanPage /> },
  { path: 'terms', element: <GlossaryPage /> },
  { path: 'archive', element: <ArchivePage /> },
  { path: 'settings', element: <SettingsPage /> },
  { path: '*', element: <HomePage /> },
];

const router = createHashRouter([
  {
    path: '/',
    element: (
      <UpdatesProvider>
        <Layout
          background={
            <Suspense fallback={null}>
              <AttachmentIndexer />
            </Suspense>
          }
          fileViewer={(attachment, onClose) => (
            <Suspense fallback={null}>
              <AttachmentViewer attachment={attachment} onClose={onClose} />
            </Suspense>
          )}
          banner={<UpdateBanner />}
          overlay={<GuideGate />}
        />
        <UpdateDialog />
      </UpdatesProvider>
    ),
    children: pageRoutes,
  },
]);

type StartState =
  | { state: 'loading' }
  | { state: 'ready'; ahead: ReadAhead }
  | { state: 'failed'; error: Error };

function StartupMark() {
  return (
    <div className="app-loading">
      <BrandMark size={56} className="animate-pulse" />
    </div>
  );
}

// The mark stays until the active context is known, so the first page drawn
// is already the right one.
function Providers({ children, ahead }: { children: ReactNode; ahead: ReadAhead }) {
  return (
    <ToastProvider>
      <RestoreNotice />
      <DialogProvider>
        <DamagedDataHelpProvider help={SnapshotRestoreLink}>
          <ActiveContextProvider fallback={<StartupMark />} initial={ahead.context} initialAsOf={ahead.asOf}>
            {children}
          </ActiveContextProvider>
        </DamagedDataHelpProvider>
      </DialogProvider>
    </ToastProvider>
  );
}

export function App() {
  const [start, setStart] = useState<StartState>({ state: 'loading' });

  useEffect(() => {
    let current = true;
    startRead().then(
      (ahead) => {
        if (current) setStart({ state: 'ready', ahead });
      },
      (error: unknown) => {
        console.error(error);
        if (current) setStart({ state: 'failed', error: asError(error) });
      },
    );
    return () => {
      current = false;
    };
  }, []);

  if (start.state === 'failed') return <StartupFailure error={start.error} />;
  if (start.state === 'loading') return <StartupMark />;
  return (
    <Providers ahead={start.ahead}>
      <RouterProvider router={router} />
    </Providers>
  );
}
