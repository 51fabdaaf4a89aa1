// Builds the page into one folder that any static host serves as it is and
// that works offline: the bundle of src/ (esbuild), the page and its style,
// the core in WebAssembly, DOSBox in WebAssembly (the emulators package),
// the examples with their index, and the help document.
//
//   node construir.mjs NUCLEO SAIDA
//
// NUCLEO is the folder with lumivara-nucleo.js and .wasm (make wasm), SAIDA
// the folder to build (emptied first).

import * as esbuild from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const aqui = path.dirname(fileURLToPath(import.meta.url));
const raiz = path.dirname(aqui);
const [nucleo, saida] = process.argv.slice(2).map((p) => path.resolve(p));
if (!nucleo || !saida) {
  console.error('uso: node construir.mjs NUCLEO SAIDA');
  process.exit(2);
}

fs.rmSync(saida, {recursive: true, force: true});
fs.mkdirSync(path.join(saida, 'emulators'), {recursive: true});
fs.mkdirSync(path.join(saida, 'exemplos'));

await esbuild.build({
  entryPoints: [path.join(aqui, 'src/main.js')],
  bundle: true,
  format: 'iife',
  target: 'es2022',
  minify: true,
  sourcemap: true,
  legalComments: 'linked',
  outfile: path.join(saida, 'lumivara.js'),
  logLevel: 'warning',
});

const copiar = (de, para) => fs.copyFileSync(de, path.join(saida, para));
copiar(path.join(aqui, 'index.html'), 'index.html');
copiar(path.join(aqui, 'lumivara.css'), 'lumivara.css');
for (const f of ['lumivara-nucleo.js', 'lumivara-nucleo.wasm']) copiar(path.join(nucleo, f), f);
// DOSBox alone: the other machines of the package are not used.
const emulador = path.join(aqui, 'node_modules/emulators');
for (const f of ['emulators.js', 'wdosbox.js', 'wdosbox.wasm', 'wlibzip.js', 'wlibzip.wasm']) {
  copiar(path.join(emulador, 'dist', f), `emulators/${f}`);
}
copiar(path.join(emulador, 'LICENSE'), 'emulators/LICENSE');
copiar(path.join(raiz, 'doc/ajuda-lumivara.txt'), 'ajuda-lumivara.txt');

// The examples: each program with its help text, and the text files of the
// folder that the program names (TEXTO and the commands read them from C:).
const pasta = path.join(raiz, 'exemplos');
const nomes = fs.readdirSync(pasta).sort();
const textos = nomes.filter((n) => /\.txt$/i.test(n));
const indice = nomes.filter((n) => /\.(lum|clu)$/i.test(n)).map((programa) => {
  const bytes = fs.readFileSync(path.join(pasta, programa)).toString('latin1').toLowerCase();
  const ajuda = programa.replace(/\.[^.]+$/, '.aju');
  return {
    programa,
    ajuda: nomes.includes(ajuda) ? ajuda : null,
    apoios: textos.filter((t) => bytes.includes(t.toLowerCase())),
  };
});
for (const n of nomes) {
  if (/\.(lum|clu|aju|txt)$/i.test(n)) copiar(path.join(pasta, n), `exemplos/${n}`);
}
fs.writeFileSync(path.join(saida, 'exemplos/indice.json'), JSON.stringify(indice, null, 1));
console.log(`página em ${saida}`);
