// The date and time of the batch file's header, from the browser's clock and
// written as the desktop writes them: dd/mm/yyyy and hh:mm:ss, local time.
// The page's address may fix the instant (?relogio=2001-03-05T09:15:42, a
// local time), so that a test gets the same header every time.

const dois = (n) => String(n).padStart(2, '0');

// {data, hora} of a Date.
export function datahora(d) {
  return {
    data: `${dois(d.getDate())}/${dois(d.getMonth() + 1)}/${d.getFullYear()}`,
    hora: `${dois(d.getHours())}:${dois(d.getMinutes())}:${dois(d.getSeconds())}`,
  };
}

// The clock of the page: a function giving {data, hora}, fixed when the
// address asks for it (an instant it cannot read leaves the clock running).
export function relogio(endereco = location.href) {
  const fixo = new URL(endereco).searchParams.get('relogio');
  const m = fixo && /^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)$/.exec(fixo);
  if (m) {
    const [ano, mes, dia, h, min, s] = m.slice(1).map(Number);
    const instante = datahora(new Date(ano, mes - 1, dia, h, min, s));
    return () => instante;
  }
  return () => datahora(new Date());
}
