// Files on the user's disk, byte for byte: the File System Access API where
// the browser has it (a real open and save dialog), elsewhere a file input to
// open and a download to save. A tipo is {descricao, extensoes: ['.lum', ...]}.

const temapi = () => typeof globalThis.showOpenFilePicker === 'function' &&
    typeof globalThis.showSaveFilePicker === 'function';

const cancelado = (e) => e?.name === 'AbortError';

function tipos(tipo) {
  return [{description: tipo.descricao, accept: {'text/plain': tipo.extensoes}}];
}

// A file the user picks: {nome, bytes}, or null when cancelled.
export async function abrirarquivo(tipo) {
  return (await escolher(tipo, false))[0] ?? null;
}

// The files the user picks at once: [{nome, bytes}], empty when cancelled.
export function abrirarquivos(tipo) {
  return escolher(tipo, true);
}

const lido = async (arquivo) => ({nome: arquivo.name, bytes: new Uint8Array(await arquivo.arrayBuffer())});

async function escolher(tipo, varios) {
  if (temapi()) {
    try {
      const alcas = await globalThis.showOpenFilePicker({types: tipos(tipo), multiple: varios});
      return Promise.all(alcas.map(async (alca) => lido(await alca.getFile())));
    } catch (e) {
      if (cancelado(e)) return [];
      throw e;
    }
  }
  const entrada = document.createElement('input');
  entrada.type = 'file';
  entrada.accept = tipo.extensoes.join(',');
  entrada.multiple = varios;
  entrada.hidden = true;
  document.body.appendChild(entrada);
  try {
    const arquivos = await new Promise((resolver) => {
      entrada.addEventListener('change', () => resolver([...entrada.files]));
      entrada.addEventListener('cancel', () => resolver([]));
      entrada.click();
    });
    return Promise.all(arquivos.map(lido));
  } finally {
    entrada.remove();
  }
}

// Whether saving asks the browser for the name and place (otherwise the page
// asks for a name and the file goes to the downloads).
export const salvarcomdialogo = temapi;

// Writes bytes to a file the user picks, suggesting nome: the name written,
// or null when cancelled. Without the API, nome is the file downloaded.
export async function salvararquivo(nome, bytes, tipo) {
  if (temapi()) {
    try {
      const alca = await globalThis.showSaveFilePicker({suggestedName: nome, types: tipos(tipo)});
      const escrita = await alca.createWritable();
      await escrita.write(bytes);
      await escrita.close();
      return alca.name;
    } catch (e) {
      if (cancelado(e)) return null;
      throw e;
    }
  }
  const endereco = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  const a = document.createElement('a');
  a.href = endereco;
  a.download = nome;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(endereco), 60000);
  return nome;
}

// nome with extensao appended when it ends in none of tipo's, as the
// desktop appends it to a new name.
export function comextensao(nome, extensao, tipo) {
  const minusculo = nome.toLowerCase();
  return tipo.extensoes.some((e) => minusculo.endsWith(e)) ? nome : nome + extensao;
}
