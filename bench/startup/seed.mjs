// A student's data for the benchmarks: one education with one active year of
// ten subjects, `notes` notes spread over them (a third of them opened, one
// in fifty an assignment's main text, so at most 100 assignments), and a few
// plan items in the next two weeks. `run(file, sql)` runs SQL text on the file.

const SUBJECTS = ['Biologi', 'Dansk', 'Engelsk', 'Fysik', 'Historie', 'Idræt', 'Kemi', 'Matematik', 'Musik', 'Samfundsfag'];

export function studyDataSql(notes) {
  const assignments = Math.min(100, Math.floor(notes / 50));
  const subjects = SUBJECTS.map(
    (name, i) => `('s${i}', 'y1', '${name}', 'sky', 'book', '2024-08-01T08:00:00.000Z', '2024-08-01T08:00:00.000Z')`,
  );
  return `
PRAGMA foreign_keys = ON;
BEGIN;
INSERT INTO education (id, name, created_at, updated_at) VALUES ('e1', 'STX', '2024-08-01T08:00:00.000Z', '2024-08-01T08:00:00.000Z');
INSERT INTO school_year (id, education_id, name, created_at, updated_at) VALUES ('y1', 'e1', '2.G', '2024-08-01T08:00:00.000Z', '2024-08-01T08:00:00.000Z');
INSERT INTO setting (key, value) VALUES ('activeEducationId', 'e1'), ('activeSchoolYearId', 'y1'), ('userName', 'Ida');
INSERT INTO subject (id, school_year_id, name, color, icon, created_at, updated_at) VALUES ${subjects.join(', ')};
WITH RECURSIVE i(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM i WHERE n + 1 < ${notes})
INSERT INTO note (id, subject_id, kind, title, content_json, content_text, opened_at, created_at, updated_at)
  SELECT 'n' || n, 's' || (n % 10), 'note', 'Note ' || n, '{"type":"doc","content":[]}', hex(randomblob(400)),
    CASE WHEN n % 3 = 0 THEN strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || n || ' minutes') END,
    strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (2 * n) || ' minutes'),
    strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || n || ' minutes')
  FROM i WHERE ${notes} > 0;
WITH RECURSIVE i(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM i WHERE n + 1 < ${assignments})
INSERT INTO assignment (id, subject_id, title, status, due_date, main_note_id, created_at, updated_at)
  SELECT 'a' || n, 's' || (n % 10), 'Opgave ' || n, CASE WHEN n % 4 = 0 THEN 'done' ELSE 'active' END,
    date('now', '+' || (n % 40) || ' days'), 'n' || (n * 50), '2024-09-01T08:00:00.000Z', '2024-09-01T08:00:00.000Z'
  FROM i WHERE ${assignments} > 0;
UPDATE note SET assignment_id = 'a' || (CAST(substr(id, 2) AS INTEGER) / 50), kind = 'document'
  WHERE CAST(substr(id, 2) AS INTEGER) % 50 = 0 AND CAST(substr(id, 2) AS INTEGER) / 50 < ${assignments};
INSERT INTO plan_event (id, education_id, subject_id, kind, title, date, created_at, updated_at)
  SELECT 'p' || value, 'e1', 's' || value, 'study', 'Læs kapitel ' || value, date('now', '+' || value || ' days'),
    '2024-09-01T08:00:00.000Z', '2024-09-01T08:00:00.000Z'
  FROM (SELECT 1 AS value UNION ALL SELECT 3 UNION ALL SELECT 6 UNION ALL SELECT 9);
COMMIT;
`;
}

export function seedStudyData(file, notes, run) {
  run(file, studyDataSql(notes));
}
