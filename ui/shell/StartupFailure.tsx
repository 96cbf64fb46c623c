// What the window shows when the database cannot be opened. Nothing else is
// mounted then, so nothing can touch the data. The reason is given in the
// student's words; the raw failure went to the console.

import { DatabaseTooNewError } from '../data/migrations';
import { APP_NAME, BrandMark } from './kit/brand';
import { errorText } from './kit/errorText';

export function StartupFailure({ error }: { error: Error }) {
  const tooNew = error instanceof DatabaseTooNewError;
  return (
    <div className="startup-failure" role="alert">
      <BrandMark size={56} />
      <h1 className="startup-failure-title">
        {tooNew
          ? `Dine data er gemt af en nyere version af ${APP_NAME}`
          : `${APP_NAME} kunne ikke åbne din lokale database`}
      </h1>
      {/* The host opens such a file read-only, so "nothing changed" holds. */}
      <p>
        {tooNew
          ? 'Opdatér appen til den nyeste version for at åbne dem. Intet er ændret eller slettet.'
          : // No restore block below yet, so no sentence sends the student to one.
            'Dine data er ikke slettet. Prøv at genstarte appen.'}
      </p>
      <code className="page-crash-message">{errorText(error)}</code>
    </div>
  );
}
