// Ids of slides and elements: unique within a deck without asking the data
// layer. The time orders ids made in one session; the counter keeps ids made
// in the same millisecond apart; the random tail keeps two sessions apart.

let counter = 0;

function randomTail(): string {
  let tail = '';
  for (let i = 0; i < 4; i++) tail += Math.floor(Math.random() * 36).toString(36);
  return tail;
}

export function newDeckId(): string {
  const id = `${Date.now().toString(36)}${counter.toString(36)}${randomTail()}`;
  counter += 1;
  return id;
}
