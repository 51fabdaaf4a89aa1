// Builds the page into one folder that any static host serves as it is and
// that works offline: the bundle of src/ (esbuild), the page and its style,
// the core in WebAssembly, DOSBox in WebAssembly (the emulators package),
// the examples with their index, and the help document. The folder carries
// what the licences of the packages in it ask for: licencas.txt with the
// licence of each package bundled or copied (found from what esbuild read,
// named by package-lock.json), and for the GPL's DOSBox the written offer of
// its source, emulators/CODIGO-FONTE.txt.
//
//   node construir.mjs NUCLEO SAIDA
//
// NUCLEO is the folder with lumivara-nucleo.js and .wasm (make wasm), SAIDA
// the folder to build (emptied first).

import * as esbuild from 'esbuild';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {execFileSync} from 'node:child_process';

const aqui = path.dirname(fileURLToPath(import.meta.url));
const raiz = path.dirname(aqui);
const [nucleo, saida] = process.argv.slice(2).map((p) => path.resolve(p));
if (!nucleo || !saida) {
  console.error('uso: node construir.mjs NUCLEO SAIDA');
  process.exit(2);
}

// The time of the project's last commit, in seconds; 0 outside git.
function ultimocommit() {
  try {
    return Number(execFileSync('git', ['-C', raiz, 'log', '-1', '--format=%ct'],
      {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']}));
  } catch {
    return 0;
  }
}

fs.rmSync(saida, {recursive: true, force: true});
fs.mkdirSync(path.join(saida, 'emulators'), {recursive: true});
fs.mkdirSync(path.join(saida, 'exemplos'));

const resultado = await esbuild.build({
  entryPoints: [path.join(aqui, 'src/main.js')],
  bundle: true,
  format: 'iife',
  target: 'es2022',
  minify: true,
  sourcemap: true,
  legalComments: 'linked',
  outfile: path.join(saida, 'lumivara.js'),
  logLevel: 'warning',
  metafile: true,
});

// Each file readable by all and executable by none, whatever mode it came with
// (the WebAssembly files come as programs): a host serves them as they are.
const copiar = (de, para) => {
  fs.copyFileSync(de, path.join(saida, para));
  fs.chmodSync(path.join(saida, para), 0o644);
};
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
// LEIAME.md lists each example as a row of a table, | `nome.lum` | what it
// shows | ...: the menu gives them in its order, with what each shows, and
// the others after them by name, as the desktop's.
const leiame = new Map();
for (const linha of fs.readFileSync(path.join(pasta, 'LEIAME.md'), 'utf8').split('\n')) {
  const m = /^\|\s*`([^`]+\.lum)`\s*\|((?:[^|\\]|\\.)*)\|/i.exec(linha);
  if (m) leiame.set(m[1], m[2].trim().replaceAll('\\|', '|').replaceAll('`', ''));
}
const ordem = (n) => {
  const i = [...leiame.keys()].indexOf(n);
  return i < 0 ? leiame.size : i;
};
const indice = nomes.filter((n) => /\.(lum|clu)$/i.test(n)).sort((a, b) => ordem(a) - ordem(b)).map((programa) => {
  const bytes = fs.readFileSync(path.join(pasta, programa)).toString('latin1').toLowerCase();
  const ajuda = programa.replace(/\.[^.]+$/, '.aju');
  return {
    programa,
    titulo: leiame.get(programa) ?? '',
    ajuda: nomes.includes(ajuda) ? ajuda : null,
    apoios: textos.filter((t) => bytes.includes(t.toLowerCase())),
  };
});
for (const n of nomes) {
  if (/\.(lum|clu|aju|txt)$/i.test(n)) copiar(path.join(pasta, n), `exemplos/${n}`);
}
fs.writeFileSync(path.join(saida, 'exemplos/indice.json'), JSON.stringify(indice, null, 1));

// The licences. A package is named by the lock file, which pins what npm ci
// installed; its licence text is the one it ships. A package without either
// stops the build: the page must not go out without its notice.
const trava = JSON.parse(fs.readFileSync(path.join(aqui, 'package-lock.json'), 'utf8'));
const projeto = JSON.parse(fs.readFileSync(path.join(aqui, 'package.json'), 'utf8'));
const pacotedoarquivo = (arquivo) => {
  const m = /(?:^|[/\\])node_modules[/\\]((?:@[^/\\]+[/\\])?[^/\\]+)[/\\][^]*$/.exec(arquivo);
  return m?.[1].replaceAll('\\', '/');
};
const juntados = [...new Set(Object.keys(resultado.metafile.inputs).map(pacotedoarquivo).filter(Boolean))];
const licenca = (pasta) => {
  const nome = fs.readdirSync(pasta).find((n) => /^(licen[cs]e|copying)(\.(md|txt))?$/i.test(n));
  if (!nome) throw new Error(`sem texto de licença em ${pasta}`);
  return fs.readFileSync(path.join(pasta, nome), 'utf8').trim();
};
const aviso = (pacote, onde) => {
  const dados = trava.packages[`node_modules/${pacote}`];
  if (!dados?.version || !dados.license) throw new Error(`${pacote} sem versão ou licença em package-lock.json`);
  return {pacote, versao: dados.version, tipo: dados.license, onde,
    texto: licenca(path.join(aqui, 'node_modules', pacote))};
};
const avisos = [
  ...juntados.sort().map((p) => aviso(p, 'juntado em lumivara.js')),
  aviso('emulators', 'em emulators/ (o DOSBox); o código-fonte: emulators/CODIGO-FONTE.txt'),
];
const regua = '='.repeat(78);
fs.writeFileSync(path.join(saida, 'licencas.txt'), [
  'Licenças do Lumivara na web e dos pacotes que a página traz',
  '',
  'O Lumivara é software livre, sob a licença MIT:',
  '',
  fs.readFileSync(path.join(raiz, 'LICENSE'), 'utf8').trim(),
  '',
  'A página traz também estes pacotes npm, cada um sob a sua licença, cujo',
  'texto vem a seguir:',
  '',
  ...avisos.map((a) => `  ${a.pacote} ${a.versao} (${a.tipo}): ${a.onde}`),
  ...avisos.flatMap((a) => ['', regua, `${a.pacote} ${a.versao} (${a.tipo})`, regua, '', a.texto]),
  '',
].join('\n'));

// GPL version 2, section 3(b): the npm package holds DOSBox compiled, not its
// source, so the folder carries a written offer of the source, valid for
// three years from the day of the sources it was built from.
const dosbox = JSON.parse(fs.readFileSync(path.join(emulador, 'package.json'), 'utf8'));
const epoca = Number(process.env.SOURCE_DATE_EPOCH) || ultimocommit() || Date.now() / 1000;
const data = new Date(epoca * 1000).toISOString().slice(0, 10);
const repositorio = (dosbox.repository?.url ?? dosbox.repository ?? '').replace(/^git\+/, '');
fs.writeFileSync(path.join(saida, 'emulators/CODIGO-FONTE.txt'), [
  'Código-fonte do DOS desta página',
  '',
  `Os arquivos desta pasta são do pacote npm ${dosbox.name}, versão ${dosbox.version}: o`,
  'DOSBox compilado para WebAssembly, distribuído sob a GNU General Public',
  `License, versão 2 (${dosbox.license}), cujo texto está em LICENSE, nesta pasta. O`,
  'pacote npm traz só os arquivos compilados, não o código-fonte.',
  '',
  'Oferta por escrito, pela seção 3(b) da licença: por pelo menos três anos',
  `a partir de ${data}, os autores do Lumivara entregam a qualquer pessoa que`,
  'pedir, por um preço que não passa do custo de fazer a cópia e de enviá-la,',
  'uma cópia completa, legível por máquina, do código-fonte correspondente a',
  `estes arquivos (${dosbox.name} ${dosbox.version}), num meio usado para a troca de programas.`,
  `Peça a: ${projeto.author}`,
  '',
  ...(repositorio ? ['O projeto de origem publica o seu código em:', `  ${repositorio}`, ''] : []),
].join('\n'));
// The page offline and installable: the manifest with its icon, and the
// service worker with the list of every file built and a version from their
// bytes.
copiar(path.join(aqui, 'manifest.webmanifest'), 'manifest.webmanifest');
copiar(path.join(raiz, 'packaging/lumivara.svg'), 'lumivara.svg');
const construidos = fs.readdirSync(saida, {recursive: true}).map((n) => n.split(path.sep).join('/'))
  .filter((n) => fs.statSync(path.join(saida, n)).isFile() && !n.endsWith('.map')).sort();
const hash = crypto.createHash('sha256');
for (const n of construidos) hash.update(n).update(fs.readFileSync(path.join(saida, n)));
fs.writeFileSync(path.join(saida, 'sw.js'), fs.readFileSync(path.join(aqui, 'sw.js'), 'utf8')
  .replace('@VERSAO@', hash.digest('hex').slice(0, 16))
  .replace('@ARQUIVOS@', JSON.stringify(['./', ...construidos])));
console.log(`página em ${saida}`);
