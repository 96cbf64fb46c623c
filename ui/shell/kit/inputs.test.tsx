// @vitest-environment jsdom
// Field: a click on its label text reaches a text field, but never picks the
// first of a row of choice buttons (the colour and icon fields). Enter in a
// select sends its form, as it does in a text field.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Field, Select, TextInput } from './inputs';
import { SubjectLookFields } from './subjects';

afterEach(cleanup);

function Look() {
  const [color, setColor] = useState('sky');
  const [icon, setIcon] = useState('book');
  return <SubjectLookFields color={color} icon={icon} onColor={setColor} onIcon={setIcon} />;
}

const pressed = (name: string) => screen.getByRole('button', { name }).getAttribute('aria-pressed');

describe('Field label clicks', () => {
  it('leave the chosen colour and icon alone', () => {
    render(<Look />);
    fireEvent.click(screen.getByRole('button', { name: 'Koral' }));
    fireEvent.click(screen.getByRole('button', { name: 'Atom' }));
    fireEvent.click(screen.getByText('Farve'));
    fireEvent.click(screen.getByText('Ikon'));
    expect(pressed('Koral')).toBe('true');
    expect(pressed('Himmelblå')).toBe('false');
    expect(pressed('Atom')).toBe('true');
    expect(pressed('Bog')).toBe('false');
  });

  it('still reach a text field', () => {
    const onClick = vi.fn();
    render(
      <Field label="Navn">
        <TextInput onClick={onClick} />
      </Field>,
    );
    fireEvent.click(screen.getByText('Navn'));
    expect(onClick).toHaveBeenCalledTimes(1);
  });
});

describe('Select', () => {
  it('sends its form on Enter', () => {
    const onSubmit = vi.fn((event: { preventDefault(): void }) => event.preventDefault());
    render(
      <form onSubmit={onSubmit}>
        <Select aria-label="Skoleår">
          <option value="a">STX · 1.G</option>
        </Select>
      </form>,
    );
    fireEvent.keyDown(screen.getByLabelText('Skoleår'), { key: 'ArrowDown' });
    expect(onSubmit).not.toHaveBeenCalled();
    fireEvent.keyDown(screen.getByLabelText('Skoleår'), { key: 'Enter' });
    expect(onSubmit).toHaveBeenCalledTimes(1);
  });

  it('leaves Enter alone outside a form', () => {
    render(
      <Select aria-label="Sortering">
        <option>Navn</option>
      </Select>,
    );
    expect(fireEvent.keyDown(screen.getByLabelText('Sortering'), { key: 'Enter' })).toBe(true);
  });
});
