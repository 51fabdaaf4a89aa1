// The page of the web edition in a real browser: Debian's Chromium, headless,
// driven by puppeteer-core, with the page served from the built folder on
// 127.0.0.1. The tests type into the page as a user does, and hold it to the
// native lumivara-compilar and to DOSBox.
//
//   node pagina_test.mjs build/web build/src/cli/lumivara-compilar

import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {servir} from '../../web/servidor.mjs';
import {abrirnavegador} from './navegador.mjs';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const [pagina, compilar] = process.argv.slice(2).map((p) => path.resolve(p));

// 05/03/2001 09:15:42, the instant of the help's examples: in UTC for
// lumivara-compilar, as the page's local time for the page.
const EPOCA = 983783742;
const RELOGIO = '2001-03-05T09:15:42';

// Every scratch folder of the run lies in one, which goes when the run ends,
// a failed test's too: a second run finds nothing of the first.
const RASCUNHO = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivara-pagina-teste-'));
process.on('exit', () => fs.rmSync(RASCUNHO, {recursive: true, force: true}));

// lumivara-compilar's batch file for a program (and help) written in a
// scratch folder, with the clock fixed.
function nativo(programa, ajuda, opcoes = []) {
  const pasta = fs.mkdtempSync(path.join(RASCUNHO, 'lumivara-pagina-'));
  try {
    fs.writeFileSync(path.join(pasta, 'p.lum'), programa);
    const args = [...opcoes, 'p.lum'];
    if (ajuda) {
      fs.writeFileSync(path.join(pasta, 'p.aju'), ajuda);
      args.unshift('-a', 'p.aju');
    }
    const r = spawnSync(compilar, args, {
      cwd: pasta, env: {PATH: process.env.PATH, SOURCE_DATE_EPOCH: String(EPOCA), TZ: 'UTC', LC_ALL: 'C'},
    });
    assert.equal(r.status, 0, r.stderr.toString());
    return r.stdout;
  } finally {
    fs.rmSync(pasta, {recursive: true, force: true});
  }
}

// Lines (characters up to U+00FF) as Windows-1252 bytes, each ended by CR LF.
const comcrlf = (linhas) => Buffer.from(linhas.map((l) => `${l}\r\n`).join(''), 'latin1');

let endereco;
let navegador;
let fechar;

before(async () => {
  assert.ok(fs.existsSync(path.join(pagina, 'index.html')), `sem página em ${pagina} (make web)`);
  ({navegador, endereco, fechar} = await abrirnavegador(pagina, RASCUNHO));
});

after(async () => {
  await fechar?.();
});

// A fresh page (its own storage) at 1366×768, ready to type in, with the
// downloads going to a folder of its own. Without the File System Access API
// when semapi: the file input and the download, which a test can drive. A
// phone's touch screen when toque.
async function abrirpagina({largura = 1366, altura = 768, semapi = true, toque = false} = {}) {
  const contexto = await navegador.createBrowserContext();
  const p = await contexto.newPage();
  const erros = [];
  p.on('pageerror', (e) => erros.push(e.message));
  // Everything comes from the page's own folder: it works offline.
  p.on('request', (r) => {
    if (!r.url().startsWith(endereco) && !/^(data|blob):/.test(r.url())) erros.push(`pedido de fora: ${r.url()}`);
  });
  if (semapi) {
    await p.evaluateOnNewDocument(() => {
      delete window.showOpenFilePicker;
      delete window.showSaveFilePicker;
    });
  }
  const downloads = fs.mkdtempSync(path.join(RASCUNHO, 'lumivara-downloads-'));
  const cdp = await p.createCDPSession();
  await cdp.send('Page.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await p.setViewport({width: largura, height: altura, isMobile: toque, hasTouch: toque});
  await p.goto(`${endereco}?relogio=${RELOGIO}`);
  await p.waitForSelector('body[data-pronto="tradutor"]');
  return {
    p, erros, downloads,
    async fechar() {
      await contexto.close();
      fs.rmSync(downloads, {recursive: true, force: true});
      assert.deepEqual(erros, [], 'erros de JavaScript ou pedidos de fora da pasta da página');
    },
  };
}

// {feita}: a promise of the batch view made again after this call and
// showing the texts as they then are (a view made halfway through typing
// does not count).
async function esperartraducao(p) {
  const antes = await p.evaluate(() => Number(document.body.dataset.traduzido));
  return {
    feita: p.waitForFunction((n) => Number(document.body.dataset.traduzido) > n &&
                                    document.body.dataset.emdia === 'sim', {}, antes),
  };
}

// Once the browser keeps the work as the page now shows it, as a reload or a
// closed tab finds it (the page keeps it a moment after the last change).
async function guardado(p) {
  await p.waitForSelector('body[data-guardado="sim"], body[data-guardado="erro"]');
  assert.doesNotMatch(await p.$eval('#aviso', (e) => (e.hidden ? '' : e.textContent)), /não guardou/);
}

async function digitar(p, seletor, texto) {
  await p.click(`${seletor} .cm-content`);
  await p.keyboard.type(texto);
  // Every key has been handled: the view is done once it shows the text.
  await p.waitForFunction(() => document.body.dataset.emdia === 'sim');
}

// The batch view's text as the bytes of a batch file.
function lotedavisao(p) {
  return p.evaluate(() => lumivara.lote.state.doc.toString()).then((t) =>
    comcrlf(t.split('\n').map((l) => l.replaceAll('\u240A', '\n'))));
}

async function baixado(downloads, nome) {
  const arquivo = path.join(downloads, nome);
  for (let i = 0; i < 300 && !fs.existsSync(arquivo); ++i) await new Promise((r) => setTimeout(r, 50));
  assert.ok(fs.existsSync(arquivo), `${nome} não foi baixado`);
  return fs.readFileSync(arquivo);
}

async function menu(p, nome, item) {
  await p.click(`xpath/.//div[@class="menu"]/button[text()="${nome}"]`);
  await p.click(`xpath/.//div[@class="menu"]/ul/li/button[span[text()="${item}"]]`);
}

async function salvarcomo(p, nome) {
  await p.waitForSelector('#nome[open]');
  await p.$eval('#nome-arquivo', (e) => { e.value = ''; });
  await p.type('#nome-arquivo', nome);
  await p.click('#nome button[value="ok"]');
}

// The files that opening and saving must keep byte for byte: every byte but
// CR and Ctrl-Z (a line end and the end of the text), with a lone LF inside a
// line and a last line without its end; and a Linux editor's UTF-8 with LF.
const ARQUIVOS = (() => {
  const linha1 = [];
  const linha2 = [];
  for (let b = 0; b < 256; ++b) {
    if (b !== 0x0D && b !== 0x1A) (b < 128 ? linha1 : linha2).push(b);
  }
  return {
    arquivo: Buffer.concat([Buffer.from(linha1), Buffer.from('\r\n'), Buffer.from(linha2),
      Buffer.from('\r\nfim\nsem quebra')]),
    utf8: Buffer.from('MOSTRAR Olá\nMOSTRAR ação\n'),
  };
})();

// The File System Access API without its native dialogs: the page's pickers
// hand out real FileSystemFileHandles of the origin-private file system, for
// the name the test put in window.escolha as a user picks a file or types a
// name (none: the user cancels), and note what the page asked them. Like the
// browser's, they refuse to open without a user's gesture.
async function discodaorigem(p) {
  await p.evaluate(() => {
    window.dialogos = [];
    const dialogo = async (qual, opcoes, criar) => {
      if (!navigator.userActivation.isActive) {
        throw new DOMException('Must be handling a user gesture to show a file picker.', 'SecurityError');
      }
      window.dialogos.push({qual, sugerido: opcoes.suggestedName, tipos: opcoes.types});
      const nome = window.escolha;
      window.escolha = undefined;
      if (nome === undefined) throw new DOMException('The user aborted a request.', 'AbortError');
      return (await navigator.storage.getDirectory()).getFileHandle(nome, {create: criar});
    };
    window.showOpenFilePicker = async (opcoes) => [await dialogo('abrir', opcoes, false)];
    window.showSaveFilePicker = (opcoes) => dialogo('salvar', opcoes, true);
  });
  return {
    gravar: (nome, bytes) => p.evaluate(async (nome, bytes) => {
      const alca = await (await navigator.storage.getDirectory()).getFileHandle(nome, {create: true});
      const escrita = await alca.createWritable();
      await escrita.write(new Uint8Array(bytes));
      await escrita.close();
    }, nome, [...bytes]),
    ler: (nome) => p.evaluate(async (nome) => {
      const alca = await (await navigator.storage.getDirectory()).getFileHandle(nome);
      return [...new Uint8Array(await (await alca.getFile()).arrayBuffer())];
    }, nome).then((b) => Buffer.from(b)),
    // The bytes of nome once they are esperado, or as they are after 30 s: a
    // save ends after its dialog, and the file exists only from its dialog on.
    async esperar(nome, esperado) {
      let lido = Buffer.alloc(0);
      for (let i = 0; i < 600 && !lido.equals(esperado); ++i) {
        if (i > 0) await new Promise((r) => setTimeout(r, 50));
        lido = await this.ler(nome).catch(() => Buffer.alloc(0));
      }
      return lido;
    },
    // The user's pick in the next dialog; undefined cancels it.
    escolher: (nome) => p.evaluate((nome) => { window.escolha = nome; }, nome),
    dialogos: () => p.evaluate(() => window.dialogos.splice(0)),
  };
}

describe('a página', () => {
  test('a visão do arquivo de lote é a saída do lumivara-compilar, byte a byte', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    const programa = [
      'DESLTELA', '| Comentário: ação e opção', 'MOSTRAR Olá, mundo!', 'PRÓX.LINHA',
      'OPÇÕES 12 MENU', 'OPÇÃO: 2', 'MOSTRAR dois', 'FIMDAOPÇÃO 2', 'OPÇÃO: 1', 'MOSTRAR um',
      'FIMDAOPÇÃO 1', 'FIMDASOPÇÕES', 'MOSTRAR\ttab', '>MOSTRAR< meio', 'LETRÃO AB', 'COPIAR A PARA B',
    ];
    const ajuda = ['TESTE - mostra um menu.', '', 'Uso: TESTE'];
    await digitar(p, '#programa', programa.join('\n'));
    await digitar(p, '#ajuda', ajuda.join('\n'));
    const esperado = nativo(comcrlf(programa), comcrlf(ajuda));
    assert.equal((await lotedavisao(p)).toString('latin1'), esperado.toString('latin1'));

    // The file, in code page 850 by default (the view shows its text).
    await menu(p, 'Arquivo', 'Baixar .BAT');
    await salvarcomo(p, 'TESTE');
    assert.ok((await baixado(pg.downloads, 'TESTE.bat')).equals(
        nativo(comcrlf(programa), comcrlf(ajuda), ['--pagina-dos', '850'])));

    // Program line 15 (LETRÃO) is linked to the batch lines it made.
    await p.click('#programa .cm-content');
    await p.keyboard.down('Control');
    await p.keyboard.press('Home');
    await p.keyboard.up('Control');
    for (let i = 1; i < 15; ++i) await p.keyboard.press('ArrowDown');
    const ligadas = await p.$$eval('#lote .cm-ligada', (ls) => ls.map((l) => l.textContent));
    assert.ok(ligadas.length > 1 && ligadas[0].startsWith('ECHO'), ligadas.join('|'));

    // And back: a batch line marks the program line it came from; a line of
    // the header (the first), none.
    const doslote = (await p.evaluate(() => lumivara.lote.state.doc.toString())).split('\n');
    for (const [j, linha] of [[doslote.indexOf(ligadas[1]) + 1, 'LETRÃO AB'], [1, null]]) {
      await p.evaluate((j) => lumivara.lote.dispatch({selection: {anchor: lumivara.lote.state.doc.line(j).from}}), j);
      const marcadas = await p.$$eval('#programa .cm-ligada', (ls) => ls.map((l) => l.textContent));
      assert.deepEqual(marcadas, linha ? [linha] : [], `linha ${j} do lote`);
    }
    await pg.fechar();
  });

  test('um programa que falha mostra a sua linha', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    await digitar(p, '#programa', 'MOSTRAR a\nMOSTRAR b\nCOPIAR A.TXT\nMOSTRAR c');
    assert.equal(await p.$eval('#estado-lote', (e) => e.textContent),
                 'Erro na linha 3: List index out of bounds (2)');
    const marcadas = await p.$$eval('#programa .cm-lintRange-error', (ms) =>
      ms.map((m) => m.closest('.cm-line').textContent));
    assert.deepEqual(marcadas, ['COPIAR A.TXT']);

    // Executar on it: the error box and its line, the caret on that line, DOS not started.
    await p.keyboard.press('F5');
    await p.waitForSelector('#erro[open]');
    // The desktop's text, then the diagnostic's Portuguese explanation of the line.
    assert.equal(await p.$eval('#erro-texto', (e) => e.textContent),
                 'List index out of bounds (2)\nLinha 3\n\n' +
                 'COPIAR precisa da origem e do destino: falta a palavra 2 (o destino)');
    await p.keyboard.press('Enter');
    await p.waitForSelector('#erro:not([open])');
    await p.waitForFunction(() =>
      lumivara.programa.state.doc.lineAt(lumivara.programa.state.selection.main.head).number === 3);
    assert.equal(await p.evaluate(() => lumivara.programa.state.doc.toString()),
                 'MOSTRAR a\nMOSTRAR b\nCOPIAR A.TXT\nMOSTRAR c');
    assert.equal(await p.evaluate(() => lumivara.dos.rodando), false);
    await pg.fechar();
  });

  test('um comando com erro de grafia ganha um diagnóstico, e as palavras, as suas cores', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    await digitar(p, '#programa', 'MOSTRAR Oi\nMOSTAR Oi\nFAZERCAFE | nada\n$SE (VAR->A) $= "" $ENTÃO VÁPARA FIM');
    const marcados = await p.$$eval('#programa .cm-lintRange-warning', (ms) => ms.map((m) => m.textContent));
    // FIM: VÁPARA to a label no line makes.
    assert.deepEqual(marcados, ['MOSTAR', 'FAZERCAFE', 'FIM']);
    const [palavra] = await p.$$('#programa .cm-lintRange-warning');
    await palavra.hover();
    await p.waitForSelector('.cm-tooltip-lint');
    assert.match(await p.$eval('.cm-tooltip-lint', (e) => e.textContent), /Você quis dizer MOSTRAR\?/);
    const cores = await p.evaluate(() => Object.fromEntries(
        ['c-comando', 'c-chave', 'c-parametro', 'c-comentario', 'c-desconhecida'].map((c) =>
          [c, [...document.querySelectorAll(`#programa .${c}`)].map((e) => e.textContent)])));
    assert.deepEqual(cores, {
      'c-comando': ['MOSTRAR'],
      'c-chave': ['$SE', '$=', '$ENTÃO', 'VÁPARA'],
      'c-parametro': ['(VAR->A)'],
      'c-comentario': ['| nada'],
      'c-desconhecida': ['MOSTAR', 'FAZERCAFE'],
    });

    // The lines that come into view get their colours: the end of a long program.
    await p.evaluate(() => {
      const linhas = Array.from({length: 3000}, (_, i) => `MOSTRAR linha ${i + 1}`);
      lumivara.programa.dispatch({changes: {from: 0, to: lumivara.programa.state.doc.length, insert: linhas.join('\n')}});
      lumivara.programa.scrollDOM.scrollTop = lumivara.programa.scrollDOM.scrollHeight;
    });
    await p.waitForFunction(() => [...document.querySelectorAll('#programa .cm-line')]
      .some((l) => l.textContent === 'MOSTRAR linha 3000' && l.querySelector('.c-comando')?.textContent === 'MOSTRAR'));
    await pg.fechar();
  });

  test('uma colagem deixa de fora só as linhas com um caractere que o DOS não tem, e diz qual', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    await digitar(p, '#programa', 'MOSTRAR ok');
    // As the browser pastes: a paste event with the clipboard's text.
    const colar = (seletor, texto) => p.$eval(`${seletor} .cm-content`, (e, texto) => {
      const dados = new DataTransfer();
      dados.setData('text/plain', texto);
      e.dispatchEvent(new ClipboardEvent('paste', {clipboardData: dados, bubbles: true, cancelable: true}));
    }, texto);
    const aviso = async () => {
      await p.waitForFunction(() => !document.getElementById('aviso').hidden);
      const texto = await p.$eval('#aviso', (e) => e.textContent);
      await p.$eval('#aviso', (e) => { e.hidden = true; });
      return texto;
    };
    const casos = [
      {seletor: '#programa', colado: '\nMOSTRAR 1\nMOSTRAR → 2\nMOSTRAR 3',
        aviso: 'A seta → não existe no DOS; a linha 3 do texto colado ficou de fora.',
        depois: 'MOSTRAR ok\nMOSTRAR 1\nMOSTRAR 3'},
      {seletor: '#programa', colado: '\r\nMOSTRAR “4”\r\nMOSTRAR ≤\u200B\r\n',
        aviso: 'O sinal de menor ou igual ≤ e um caractere invisível (U+200B) não existem no DOS; ' +
          'a linha 3 do texto colado ficou de fora.',
        depois: 'MOSTRAR ok\nMOSTRAR 1\nMOSTRAR 3\nMOSTRAR “4”\n'},
      // Text of one line is left out whole, and the editor keeps its text.
      {seletor: '#ajuda', colado: 'a😀b', aviso: 'O emoji 😀 não existe no DOS; o texto não foi colado.',
        depois: ''},
    ];
    for (const c of casos) {
      await p.click(`${c.seletor} .cm-content`);
      await p.keyboard.press('End');
      await p.keyboard.down('Control');
      await p.keyboard.press('End');
      await p.keyboard.up('Control');
      await colar(c.seletor, c.colado);
      assert.equal(await aviso(), c.aviso, c.colado);
      const editor = c.seletor === '#programa' ? 'programa' : 'ajuda';
      assert.equal(await p.evaluate((e) => lumivara[e].state.doc.toString(), editor), c.depois, c.colado);
    }
    // The lines that went in are one step: undo takes them back together.
    await p.click('#programa .cm-content');
    await p.keyboard.down('Control');
    await p.keyboard.press('z');
    await p.keyboard.up('Control');
    assert.equal(await p.evaluate(() => lumivara.programa.state.doc.toString()),
        'MOSTRAR ok\nMOSTRAR 1\nMOSTRAR 3');
    await pg.fechar();
  });

  test('abrir e salvar guardam todos os bytes, e o formato de um arquivo UTF-8 com LF', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    const pasta = fs.mkdtempSync(path.join(RASCUNHO, 'lumivara-bytes-'));
    const {arquivo, utf8} = ARQUIVOS;
    fs.writeFileSync(path.join(pasta, 'bytes.lum'), arquivo);
    fs.writeFileSync(path.join(pasta, 'linux.lum'), utf8);

    const casos = [
      ['Abrir...', 'bytes.lum', 'Salvar como...', 'copia', 'copia.lum', Buffer.concat([arquivo, Buffer.from('\r\n')])],
      ['Abrir ajuda...', 'bytes.lum', 'Salvar ajuda como...', 'copia', 'copia.aju', Buffer.concat([arquivo, Buffer.from('\r\n')])],
      ['Abrir...', 'linux.lum', 'Salvar como...', 'linux2.lum', 'linux2.lum', utf8],
    ];
    for (const [abrir, origem, salvar, nome, gravado, esperado] of casos) {
      const [escolha] = await Promise.all([p.waitForFileChooser(), menu(p, 'Arquivo', abrir)]);
      const respondida = p.waitForSelector('#pergunta[open]', {timeout: 1000}).catch(() => null);
      await escolha.accept([path.join(pasta, origem)]);
      if (await respondida) await p.click('#pergunta button[value="nao"]');
      await menu(p, 'Arquivo', salvar);
      await salvarcomo(p, nome);
      assert.ok((await baixado(pg.downloads, gravado)).equals(esperado), `${origem} → ${gravado}`);
    }
    assert.equal(await p.evaluate(() => lumivara.programa.state.doc.line(2).text), 'MOSTRAR ação');

    // A character Windows-1252 lacks never enters: the editor keeps its text.
    await p.click('#programa .cm-content');
    await p.keyboard.type('→');
    await p.waitForFunction(() => !document.getElementById('aviso').hidden);
    assert.equal(await p.$eval('#aviso', (e) => e.textContent),
        'A seta → não existe no DOS e não pode entrar no programa.');
    assert.equal(await p.evaluate(() => lumivara.programa.state.doc.toString()), 'MOSTRAR Olá\nMOSTRAR ação\n');
    fs.rmSync(pasta, {recursive: true, force: true});
    await pg.fechar();
  });

  test('com a File System Access API, abrir e salvar guardam todos os bytes e o formato', async () => {
    const pg = await abrirpagina({semapi: false});
    const {p} = pg;
    const disco = await discodaorigem(p);
    const {arquivo, utf8} = ARQUIVOS;
    await disco.gravar('bytes.lum', arquivo);
    await disco.gravar('linux.lum', utf8);

    // The last save goes over the longer copia.lum: nothing of it may be left.
    const casos = [
      ['Abrir...', 'bytes.lum', 'Salvar como...', 'copia.lum', Buffer.concat([arquivo, Buffer.from('\r\n')])],
      ['Abrir ajuda...', 'bytes.lum', 'Salvar ajuda como...', 'copia.aju', Buffer.concat([arquivo, Buffer.from('\r\n')])],
      ['Abrir...', 'linux.lum', 'Salvar como...', 'copia.lum', utf8],
    ];
    for (const [abrir, origem, salvar, gravado, esperado] of casos) {
      await disco.escolher(origem);
      await menu(p, 'Arquivo', abrir);
      const respondida = await p.waitForSelector('#pergunta[open]', {timeout: 1000}).catch(() => null);
      if (respondida) await p.click('#pergunta button[value="nao"]');
      const qual = abrir === 'Abrir...' ? 'programa' : 'ajuda';
      await p.waitForFunction((q, n) => lumivara.trabalho.nomes[q] === n, {}, qual, origem);
      await disco.escolher(gravado);
      await menu(p, 'Arquivo', salvar);
      await p.waitForFunction(() => window.escolha === undefined && window.dialogos.length === 2);
      const [aberto, salvo] = await disco.dialogos();
      const extensoes = qual === 'programa' ? ['.lum', '.clu'] : ['.aju'];
      assert.deepEqual(aberto.tipos[0].accept['text/plain'], extensoes, abrir);
      // Save suggests the name of the file opened, in the opened file's type.
      assert.equal(salvo.sugerido, origem, salvar);
      assert.deepEqual(salvo.tipos[0].accept['text/plain'], extensoes, salvar);
      assert.ok((await disco.esperar(gravado, esperado)).equals(esperado), `${origem} → ${gravado}`);
    }
    assert.equal(await p.evaluate(() => lumivara.programa.state.doc.line(2).text), 'MOSTRAR ação');

    // The batch file goes to the file the dialog gives: lumivara-compilar's,
    // for the texts in the editors as the last saves wrote them, in
    // Windows-1252 (code page 850 has no code for some of the help's bytes).
    await menu(p, 'Projeto', 'Acentos para o DOS (CP 850)');
    await disco.escolher('COPIA.BAT');
    await menu(p, 'Arquivo', 'Baixar .BAT');
    await p.waitForFunction(() => window.escolha === undefined && window.dialogos.length === 1);
    const [lote] = await disco.dialogos();
    assert.equal(lote.sugerido, 'COPIA.BAT');
    const esperado = nativo(Buffer.from('MOSTRAR Olá\r\nMOSTRAR ação\r\n', 'latin1'),
                            Buffer.concat([arquivo, Buffer.from('\r\n')]));
    assert.ok((await disco.esperar('COPIA.BAT', esperado)).equals(esperado), 'COPIA.BAT');

    // Cancelling either dialog changes nothing and shows no error.
    const antes = await p.evaluate(() => lumivara.programa.state.doc.toString());
    for (const item of ['Abrir...', 'Salvar como...']) {
      await disco.escolher(undefined);
      await menu(p, 'Arquivo', item);
      await p.waitForFunction(() => window.dialogos.length === 1);
      await disco.dialogos();
    }
    await new Promise((r) => setTimeout(r, 200));
    assert.equal(await p.evaluate(() => lumivara.programa.state.doc.toString()), antes);
    assert.equal(await p.$('#erro[open]'), null);
    assert.ok((await disco.ler('copia.lum')).equals(utf8));
    await pg.fechar();
  });

  test('o trabalho fica no navegador, e fechar com alterações pergunta', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    await digitar(p, '#programa', 'MOSTRAR guardado');
    await digitar(p, '#ajuda', 'Uso: GUARDA');
    const perguntas = [];
    p.on('dialog', (d) => {
      perguntas.push(d.type());
      d.accept();
    });
    await guardado(p);
    await p.reload();
    await p.waitForSelector('body[data-pronto="tradutor"]');
    assert.deepEqual(perguntas, ['beforeunload']);
    assert.equal(await p.evaluate(() => lumivara.programa.state.doc.toString()), 'MOSTRAR guardado');
    assert.equal(await p.evaluate(() => lumivara.ajuda.state.doc.toString()), 'Uso: GUARDA');
    await pg.fechar();
  });

  // The example opened from the keyboard alone, then run; DOS shows on its
  // screen what the desktop's DOSBox shows, and a key typed on the page
  // answers the program's menu.
  test('Executar roda o programa no DOS da página', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    const esperado = (nome) => fs.readFileSync(path.join(raiz, 'tests/e2e/esperado', nome), 'utf8')
      .split('\n').slice(2);
    const casos = [['saudacao.lum', '', 'saudacao.padrao.txt'], ['menu.lum', '2', 'menu.tecla2.txt']];
    for (const [exemplo, teclas, saida] of casos) {
      await p.focus('xpath/.//div[@class="menu"]/button[text()="Exemplos"]');
      await p.keyboard.press('ArrowDown');
      while (await p.evaluate(() => document.activeElement.querySelector('span')?.textContent) !== exemplo) {
        await p.keyboard.press('ArrowDown');
      }
      const {feita} = await esperartraducao(p);
      await p.keyboard.press('Enter');
      const respondida = await p.waitForSelector('#pergunta[open]', {timeout: 500}).catch(() => null);
      if (respondida) await p.click('#pergunta button[value="nao"]');
      await feita;
      await p.keyboard.press('F5');
      await p.waitForFunction(() => document.activeElement.id === 'tela' && lumivara.dos.rodando);
      // The run Executar started gets its keys once it waits for them; once
      // it is done, the same batch again with its output in a file of drive C.
      const responder = async () => {
        if (!teclas) return;
        await p.waitForFunction(() => lumivara.dos.estado === 'esperando', {timeout: 60000});
        await p.keyboard.type(teclas, {delay: 20});
      };
      await responder();
      await p.waitForFunction(() => lumivara.dos.estado === 'fim', {timeout: 60000});
      await p.keyboard.type('COMMAND /C PROJETO.BAT > SAIDA.TXT\n', {delay: 20});
      await responder();
      // The output is complete once the program's last line is in it.
      const ultima = esperado(saida).filter((l) => l !== '').pop();
      let texto = '';
      for (let i = 0; i < 300 && !texto.includes(ultima); ++i) {
        await new Promise((r) => setTimeout(r, 200));
        texto = await p.evaluate(() => lumivara.dos.lerarquivo('WINDOWS/SAIDA.TXT').then(
          (b) => new TextDecoder('windows-1252').decode(b), () => ''));
      }
      const linhas = texto.replaceAll('\r', '').split('\n');
      // What comes after the batch file's own ECHO OFF, the program's text.
      const depois = linhas.slice(linhas.findIndex((l) => l === 'C:\\WINDOWS> ECHO OFF') + 1);
      assert.deepEqual(depois, esperado(saida), `${exemplo}:\n${texto}`);
    }
    await p.click('#parar');
    await p.waitForFunction(() => !lumivara.dos.rodando);
    await pg.fechar();
  });

  // On a phone in portrait and at 200 % zoom on the school laptop (683 CSS
  // pixels wide), the four parts stack and nothing needs a sideways scroll.
  test('a página cabe num celular em pé e com zoom de 200 %', async () => {
    for (const [largura, altura] of [[390, 844], [683, 384]]) {
      const pg = await abrirpagina({largura, altura});
      const {p} = pg;
      const partes = await p.$$eval('.quadro', (qs) => qs.map((q) => {
        const r = q.getBoundingClientRect();
        return {titulo: q.querySelector('h2').id, topo: r.top, esquerda: r.left, largura: r.width};
      }));
      assert.deepEqual(partes.map((q) => q.titulo), ['t-programa', 't-ajuda', 't-lote', 't-dos']);
      for (let i = 1; i < partes.length; ++i) assert.ok(partes[i].topo > partes[i - 1].topo, JSON.stringify(partes));
      assert.ok(await p.evaluate(() => document.documentElement.scrollWidth <= innerWidth),
                `rolagem para o lado em ${largura}×${altura}`);
      await pg.fechar();
    }
  });
});

// The run's DOS: the emulator's copies of drive C, a stop that never waits
// on it, one machine at a time, a paused machine while it waits. The
// processor time of the pages (their renderer processes, workers included)
// comes from the browser's own account of its processes.
describe('o DOS da página', () => {
  let cdp;
  before(async () => { cdp = await navegador.target().createCDPSession(); });

  // Seconds of processor per second that the pages spend over ms.
  async function processador(ms) {
    const soma = async () => (await cdp.send('SystemInfo.getProcessInfo')).processInfo
      .filter((i) => i.type === 'renderer').reduce((a, i) => a + i.cpuTime, 0);
    const antes = await soma();
    await new Promise((r) => setTimeout(r, ms));
    return (await soma() - antes) / (ms / 1000);
  }

  async function programar(p, texto) {
    const {feita} = await esperartraducao(p);
    await p.evaluate((t) => lumivara.programa.dispatch({
      changes: {from: 0, to: lumivara.programa.state.doc.length, insert: t},
    }), texto);
    await feita;
  }

  // Executar, until DOS is in estado ('rodando', 'esperando', 'fim').
  async function executar(p, estado) {
    await p.click('#executar');
    await p.waitForFunction((e) => lumivara.dos.estado === e, {timeout: 60000}, estado);
  }

  test('os arquivos do disco C continuam com a página depois de uma execução', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    const pasta = fs.mkdtempSync(path.join(RASCUNHO, 'lumivara-disco-'));
    const receita = Buffer.from('Bolo de fubá\r\n3 ovos\r\n', 'latin1');
    fs.writeFileSync(path.join(pasta, 'receita.txt'), receita);
    await menu(p, 'Arquivo', 'Arquivos do disco C...');
    const [escolha] = await Promise.all([p.waitForFileChooser(), p.click('#disco-acrescentar')]);
    await escolha.accept([path.join(pasta, 'receita.txt')]);
    await p.waitForFunction(() => lumivara.trabalho.arquivos.length === 1);
    await p.keyboard.press('Escape');
    await programar(p, 'TEXTO RECEITA.TXT\nMOSTRAR. RECEITA.TXT');
    for (let vez = 1; vez <= 2; ++vez) {
      await executar(p, 'fim');
      await p.click('#parar');
      await p.waitForFunction(() => !lumivara.dos.rodando);
      await menu(p, 'Arquivo', 'Arquivos do disco C...');
      assert.equal(await p.$eval('#disco-lista li span', (e) => e.textContent),
                   `C:\\WINDOWS\\RECEITA.TXT (${receita.length} bytes)`, `depois da execução ${vez}`);
      await p.keyboard.press('Escape');
    }
    // The work is still kept: a line typed after the runs comes back after a reload.
    await digitar(p, '#programa', '\nMOSTRAR depois');
    await p.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    await guardado(p);
    p.on('dialog', (d) => d.accept());
    await p.reload();
    await p.waitForSelector('body[data-pronto="tradutor"]');
    assert.match(await p.evaluate(() => lumivara.programa.state.doc.toString()), /MOSTRAR depois$/);
    assert.deepEqual(await p.evaluate(() => lumivara.trabalho.arquivos.map((a) => [a.nome, a.bytes.length])),
                     [['RECEITA.TXT', receita.length]]);
    fs.rmSync(pasta, {recursive: true, force: true});
    await pg.fechar();
  });

  test('Parar acaba com um laço sem fim e devolve a memória; Executar roda de novo', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    const sessao = await p.createCDPSession();
    await sessao.send('Performance.enable');
    // What the page keeps, not garbage a busy machine has yet to collect.
    const memoria = async () => {
      await sessao.send('HeapProfiler.collectGarbage');
      return (await sessao.send('Performance.getMetrics')).metrics
        .find((m) => m.name === 'JSHeapUsedSize').value / 1e6;
    };
    await programar(p, 'COMANDO_DE_LOTE: :VOLTA\nMOSTRAR volta\nVÁPARA VOLTA');
    await executar(p, 'rodando');
    await new Promise((r) => setTimeout(r, 1000));
    const antes = await memoria();
    await new Promise((r) => setTimeout(r, 2000));
    const depois = await memoria();
    assert.ok(depois - antes < 10, `a memória da página cresceu de ${antes} MB para ${depois} MB`);

    // How soon it stops is a figure of make bench, not of this test.
    await p.click('#parar');
    await p.waitForFunction(() => !lumivara.dos.rodando &&
      document.getElementById('estado-dos').textContent.startsWith('O DOS parou'));
    // The machine's worker is gone, and its processor with it, in the time
    // the browser gives a busy worker before it ends it outright.
    await p.waitForFunction(() => true);
    for (let i = 0; i < 100 && p.workers().length > 0; ++i) await new Promise((r) => setTimeout(r, 100));
    assert.equal(p.workers().length, 0, 'o worker do DOS continua vivo');
    assert.ok(await processador(1000) < 0.3, 'o processador continua ocupado depois de Parar');

    await programar(p, 'MOSTRAR de novo');
    await executar(p, 'fim');
    await pg.fechar();
  });

  test('um clique duplo em Executar roda um DOS só, e Parar para o que roda', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    await programar(p, 'MOSTRAR um só');
    await p.evaluate(() => {
      window.cliques = 0;
      document.getElementById('executar').addEventListener('click', () => ++window.cliques);
    });
    // Two clicks, as a double click gives them (clickCount alone would be one
    // click with a count of two).
    await p.click('#executar', {count: 2});
    assert.equal(await p.evaluate(() => window.cliques), 2);
    await p.waitForFunction(() => lumivara.dos.estado === 'fim', {timeout: 20000});
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(p.workers().length, 1);
    // Executar right after Parar: the new run can be stopped too.
    await p.evaluate(() => {
      document.getElementById('parar').click();
      document.getElementById('executar').click();
    });
    await p.waitForFunction(() => lumivara.dos.estado === 'fim', {timeout: 60000});
    await new Promise((r) => setTimeout(r, 300));
    assert.equal(await p.$eval('#parar', (b) => b.disabled), false);
    await p.click('#parar');
    for (let i = 0; i < 100 && p.workers().length > 0; ++i) await new Promise((r) => setTimeout(r, 100));
    assert.equal(p.workers().length, 0, 'um DOS continua vivo depois de Parar');
    await pg.fechar();
  });

  test('o DOS que espera uma tecla ou que acabou o programa não gasta o processador', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    await programar(p, 'MOSTRAR antes\nPAUSA\nMOSTRAR depois');
    await executar(p, 'esperando');
    await p.waitForFunction(() => lumivara.dos.pausado);
    const naespera = await processador(2000);
    await p.keyboard.press('Enter');
    await p.waitForFunction(() => lumivara.dos.estado === 'fim' && lumivara.dos.pausado);
    const nofim = await processador(2000);
    assert.ok(naespera < 0.2 && nofim < 0.2, `processador: ${naespera} na PAUSA, ${nofim} no fim`);
    // The prompt still takes typed commands, and a key wakes the machine.
    await p.keyboard.type('ECHO teclado > T.TXT\n', {delay: 20});
    let lido = '';
    for (let i = 0; i < 300 && !lido.includes('teclado'); ++i) {
      await new Promise((r) => setTimeout(r, 100));
      lido = await p.evaluate(() => lumivara.dos.lerarquivo('WINDOWS/T.TXT').then(
        (b) => new TextDecoder().decode(b), () => ''));
    }
    assert.match(lido, /teclado/);
    await p.click('#parar');
    await pg.fechar();
  });

  // Each DOS pixel is a whole number of the screen's pixels, whatever the
  // device's pixel ratio; and the emulator's welcome text never shows: the
  // top of the screen holds only the batch file's first lines.
  test('a tela do DOS começa limpa e com pixels inteiros', async () => {
    const pg = await abrirpagina({largura: 1366, altura: 635});
    const {p} = pg;
    await p.evaluateOnNewDocument(() => {
      const original = CanvasRenderingContext2D.prototype.putImageData;
      window.quadros = [];
      CanvasRenderingContext2D.prototype.putImageData = function(imagem, ...resto) {
        // The top eight text lines of each frame drawn: lit pixels in them.
        let acesos = 0;
        for (let i = 0; i < imagem.width * 16 * 8 * 4; i += 4) if (imagem.data[i] + imagem.data[i + 1] + imagem.data[i + 2] > 0) ++acesos;
        window.quadros.push(acesos);
        return original.call(this, imagem, ...resto);
      };
    });
    await p.reload();
    await p.waitForSelector('body[data-pronto="tradutor"]');
    await programar(p, 'DESLTELA');
    await executar(p, 'fim');
    await p.waitForFunction(() => window.quadros.length > 0);
    await new Promise((r) => setTimeout(r, 300));
    const quadros = await p.evaluate(() => window.quadros);
    assert.ok(quadros.length > 0);
    // Only the prompts and ECHO OFF of the batch file's start: far fewer lit
    // pixels than the welcome's lines of text.
    assert.ok(Math.max(...quadros) < 5000, `pixels acesos no alto da tela: ${Math.max(...quadros)}`);
    // Where not even one screen pixel per DOS pixel fits, the picture is
    // smoothed rather than dropping whole rows and columns of pixels.
    for (const [largura, altura, dpr] of [[1366, 635, 1], [1280, 720, 1.25], [1366, 635, 2], [1920, 1080, 1]]) {
      await p.setViewport({width: largura, height: altura, deviceScaleFactor: dpr});
      await new Promise((r) => setTimeout(r, 200));
      const t = await p.$eval('#tela', (t) => {
        const r = t.getBoundingClientRect();
        return {largura: r.width, altura: r.height, w: t.width, h: t.height, suave: t.classList.contains('suave')};
      });
      const escala = (t.largura * dpr) / t.w;
      const inteira = escala >= 1 && Math.abs(escala - Math.round(escala)) < 0.01;
      assert.ok(Math.abs((t.altura * dpr) / t.h - escala) < 0.01 && (inteira ? !t.suave : escala < 1 && t.suave),
                `${JSON.stringify(t)} em ${largura}×${altura} a ${dpr}`);
    }
    await p.click('#parar');
    await pg.fechar();
  });

  // The DOS screen reached with the keyboard gets its ring around it, where
  // it hides nothing of the screen (its first column of text, "Escolha"
  // read as "scolha", was under the ring drawn inside it): focusing the
  // screen changes no pixel of it, nor where it is, and the pixels around it
  // that change lie on every side of it and stand out 3:1 from what they
  // replace. At the school laptop's size, at 200 % zoom and on a phone.
  test('o anel do foco da tela do DOS fica fora dela e não cobre a primeira coluna', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    await programar(p, 'DESLTELA\nMOSTRAR Escolha uma fruta:');
    await executar(p, 'fim');
    // Boxes in the document's CSS pixels: the screen's, and its part of the
    // page's with a margin wider than any ring, in whole pixels and inside
    // the document, as a shot takes it.
    const caixas = () => p.evaluate(() => {
      const tela = document.getElementById('tela');
      const r = tela.getBoundingClientRect();
      const q = tela.closest('section').getBoundingClientRect();
      const {scrollWidth, scrollHeight} = document.documentElement;
      const x = Math.max(0, Math.floor(q.left + scrollX - 12));
      const y = Math.max(0, Math.floor(q.top + scrollY - 12));
      return {
        tela: {x: r.left + scrollX, y: r.top + scrollY, width: r.width, height: r.height},
        parte: {x, y, width: Math.min(scrollWidth, Math.ceil(q.right + scrollX + 12)) - x,
          height: Math.min(scrollHeight, Math.ceil(q.bottom + scrollY + 12)) - y},
      };
    });
    for (const [largura, altura, dpr] of [[1366, 768, 1], [683, 384, 2], [390, 844, 1]]) {
      const onde = `em ${largura}×${altura} a ${dpr}`;
      await p.setViewport({width: largura, height: altura, deviceScaleFactor: dpr});
      // By Tab from the control before it, as the keyboard reaches it.
      await p.focus('#espera');
      await p.keyboard.press('Tab');
      assert.ok(await p.$eval('#tela', (t) => t.matches(':focus-visible')), `a tela sem o foco do teclado ${onde}`);
      await new Promise((r) => setTimeout(r, 300));
      const antes = await caixas();
      const com = await p.screenshot({clip: antes.parte, encoding: 'base64'});
      await p.$eval('#tela', (t) => t.blur());
      await new Promise((r) => setTimeout(r, 100));
      const sem = await p.screenshot({clip: antes.parte, encoding: 'base64'});
      assert.deepEqual(await caixas(), antes, `a tela mudou de lugar com o foco ${onde}`);
      const r = await p.evaluate(async (sem, com, {tela, parte}) => {
        const ler = async (png) => {
          const imagem = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
          const c = new OffscreenCanvas(imagem.width, imagem.height).getContext('2d');
          c.drawImage(imagem, 0, 0);
          return c.getImageData(0, 0, imagem.width, imagem.height);
        };
        const [a, b] = [await ler(sem), await ler(com)];
        // The screen's box in the shot's device pixels, each pixel it touches.
        const k = a.width / parte.width;
        const caixa = {esquerda: Math.floor((tela.x - parte.x) * k), topo: Math.floor((tela.y - parte.y) * k),
          direita: Math.ceil((tela.x + tela.width - parte.x) * k), base: Math.ceil((tela.y + tela.height - parte.y) * k)};
        // Its first text column: 8 DOS pixels.
        const coluna1 = caixa.esquerda + (8 * (caixa.direita - caixa.esquerda)) / document.getElementById('tela').width;
        const luz = (d, i) => [d[i], d[i + 1], d[i + 2]].map((c) => {
          const v = c / 255;
          return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
        }).reduce((s, v, j) => s + v * [0.2126, 0.7152, 0.0722][j], 0);
        const r = {dentro: 0, primeira: 0, esquerda: 0, direita: 0, acima: 0, abaixo: 0, fracos: []};
        for (let y = 0; y < a.height; ++y) {
          for (let x = 0; x < a.width; ++x) {
            const i = (y * a.width + x) * 4;
            if (a.data[i] === b.data[i] && a.data[i + 1] === b.data[i + 1] && a.data[i + 2] === b.data[i + 2]) continue;
            if (x >= caixa.esquerda && x < caixa.direita && y >= caixa.topo && y < caixa.base) {
              ++r.dentro;
              if (x < coluna1) ++r.primeira;
              continue;
            }
            if (x < caixa.esquerda) ++r.esquerda;
            if (x >= caixa.direita) ++r.direita;
            if (y < caixa.topo) ++r.acima;
            if (y >= caixa.base) ++r.abaixo;
            const [la, lb] = [luz(a.data, i), luz(b.data, i)];
            const c = (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
            if (c < 3 && r.fracos.length < 10) r.fracos.push({x, y, contraste: c.toFixed(2)});
          }
        }
        return r;
      }, sem, com, antes);
      assert.equal(r.dentro, 0, `o anel cobre ${r.dentro} pixels da tela (${r.primeira} na primeira coluna) ${onde}`);
      for (const [lado, dito] of [['esquerda', 'à esquerda'], ['direita', 'à direita'], ['acima', 'acima'], ['abaixo', 'abaixo']]) {
        assert.ok(r[lado] > 0, `sem anel ${dito} da tela ${onde}`);
      }
      assert.deepEqual(r.fracos, [], `pixels do anel com pouco contraste ${onde}`);
    }
    await p.click('#parar');
    await pg.fechar();
  });
});

describe('o trabalho não se perde', () => {
  const texto = (p, qual) => p.evaluate((q) => lumivara[q].state.doc.toString(), qual);

  async function recarregada(p) {
    await p.reload();
    await p.waitForSelector('body[data-pronto="tradutor"]');
  }

  // A second tab of the same browser finds the work kept by the first: it
  // says so, keeps nothing of its own until told to, and the tab it takes
  // the work from says so in turn.
  test('duas abas não trocam o trabalho uma da outra sem dizer', async () => {
    const pg = await abrirpagina();
    const a = pg.p;
    a.on('dialog', (d) => d.accept());
    await digitar(a, '#programa', 'MOSTRAR da aba A');
    assert.equal(await a.$eval('#outra-aba', (e) => e.hidden), true);
    const b = await a.browserContext().newPage();
    b.on('dialog', (d) => d.accept());
    // The browser answers tab B about the lock only once B is ready, as a
    // busy machine may: B never had the work, and must not say it lost it.
    await b.evaluateOnNewDocument(() => {
      const pedir = navigator.locks.request.bind(navigator.locks);
      navigator.locks.request = async (...args) => {
        while (document.body?.dataset.pronto !== 'tradutor') await new Promise((r) => setTimeout(r, 20));
        return pedir(...args);
      };
    });
    await b.goto(`${endereco}?relogio=${RELOGIO}`);
    await b.waitForSelector('body[data-pronto="tradutor"]');
    await b.waitForSelector('#outra-aba:not([hidden])');
    assert.match(await b.$eval('#outra-aba', (e) => e.textContent), /outra aba, que guarda o trabalho/);
    await menu(b, 'Exemplos', 'bloco.lum');
    await b.waitForSelector('#pergunta[open]');
    await b.click('#pergunta button[value="nao"]');
    await b.waitForFunction(() => lumivara.trabalho.nomes.programa === 'bloco.lum');
    await digitar(b, '#programa', 'MOSTRAR da aba B\n');
    await new Promise((r) => setTimeout(r, 600));
    await b.close({runBeforeUnload: true});
    await a.bringToFront();
    await digitar(a, '#programa', '!');
    await guardado(a);
    await recarregada(a);
    assert.equal(await texto(a, 'programa'), 'MOSTRAR da aba A!');

    // A tab that takes the work over keeps its own; the other is told.
    const c = await a.browserContext().newPage();
    c.on('dialog', (d) => d.accept());
    await c.goto(`${endereco}?relogio=${RELOGIO}`);
    await c.waitForSelector('#outra-aba:not([hidden])');
    await digitar(c, '#programa', ' e da C');
    await c.click('#tomar-trabalho');
    await c.waitForSelector('#outra-aba', {hidden: true});
    await guardado(c);
    await a.bringToFront();
    await a.waitForSelector('#outra-aba:not([hidden])');
    assert.match(await a.$eval('#outra-aba', (e) => e.textContent), /Outra aba passou a guardar o trabalho/);
    await digitar(a, '#programa', ' (perdido?)');
    await new Promise((r) => setTimeout(r, 600));
    await c.close({runBeforeUnload: true});
    await a.bringToFront();
    await recarregada(a);
    assert.equal(await texto(a, 'programa'), 'MOSTRAR da aba A! e da C');
    await pg.fechar();
  });

  // A reloaded tab finds the lock on the work still held by the page it
  // replaces for as long as the browser takes to close that page (here two
  // seconds, the lock held from before the new page's own scripts run): it
  // goes on keeping the work, and says nothing of another tab.
  test('a aba recarregada continua a guardar o trabalho, por mais que a página de antes demore a soltá-lo', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    p.on('dialog', (d) => d.accept());
    await digitar(p, '#programa', 'MOSTRAR antes');
    await guardado(p);
    const {identifier} = await p.evaluateOnNewDocument(() => {
      if (window !== window.top) return;
      window.soltou = false;
      navigator.locks.request('lumivara-trabalho', () => new Promise((r) => setTimeout(r, 2000)))
        .then(() => { window.soltou = true; });
    });
    await recarregada(p);
    await p.removeScriptToEvaluateOnNewDocument(identifier);
    await digitar(p, '#programa', ' e depois');
    await p.waitForFunction(() => window.soltou);
    await guardado(p).catch(() => assert.fail('a aba recarregada não guardou o trabalho'));
    assert.equal(await p.$eval('#outra-aba', (e) => e.hidden), true);
    await recarregada(p);
    assert.equal(await texto(p, 'programa'), 'MOSTRAR antes e depois');
    await pg.fechar();
  });

  // As for the program, a help text with changes no file holds is replaced
  // only after the question; Cancelar keeps it.
  test('a ajuda só é trocada depois da pergunta', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    const pasta = fs.mkdtempSync(path.join(RASCUNHO, 'lumivara-ajuda-'));
    fs.writeFileSync(path.join(pasta, 'outra.aju'), 'Outra ajuda\r\n');
    await digitar(p, '#ajuda', 'Minha ajuda');
    const casos = [
      ['exemplo', () => menu(p, 'Exemplos', 'bloco.lum')],
      ['Abrir ajuda...', async () => {
        const [escolha] = await Promise.all([p.waitForFileChooser(), menu(p, 'Arquivo', 'Abrir ajuda...')]);
        await escolha.accept([path.join(pasta, 'outra.aju')]);
      }],
    ];
    for (const [caso, abrir] of casos) {
      await abrir();
      await p.waitForSelector('#pergunta[open]');
      assert.equal(await p.$eval('#pergunta-texto', (e) => e.textContent),
                   'Deseja salvar as alterações da ajuda do programa?', caso);
      await p.click('#pergunta button[value="cancelar"]');
      await new Promise((r) => setTimeout(r, 300));
      assert.equal(await texto(p, 'ajuda'), 'Minha ajuda', caso);
      assert.equal(await texto(p, 'programa'), '', caso);
    }
    // Não goes on without saving.
    await menu(p, 'Exemplos', 'bloco.lum');
    await p.waitForSelector('#pergunta[open]');
    await p.click('#pergunta button[value="nao"]');
    await p.waitForFunction(() => lumivara.trabalho.nomes.ajuda === 'bloco.aju');
    fs.rmSync(pasta, {recursive: true, force: true});
    await pg.fechar();
  });

  // The text ends at the first Ctrl-Z, as on the desktop; the page says
  // where when bytes come after it.
  test('um Ctrl-Z no arquivo aberto corta o resto, e a página diz onde', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    const pasta = fs.mkdtempSync(path.join(RASCUNHO, 'lumivara-ctrlz-'));
    const casos = [
      ['meio.lum', Buffer.from('MOSTRAR a\r\nMOS\x1ATRAR b\r\n', 'latin1'), 'MOSTRAR a\nMOS\n',
       'meio.lum: o texto termina no Ctrl-Z (byte 26) da linha 2, coluna 4; os 8 bytes depois dele não foram lidos.'],
      ['utf8.lum', Buffer.from('MOSTRAR ação\n\x1Aresto'), 'MOSTRAR ação\n',
       'utf8.lum: o texto termina no Ctrl-Z (byte 26) da linha 2, coluna 1; os 5 bytes depois dele não foram lidos.'],
      ['fim.lum', Buffer.from('MOSTRAR fim\r\n\x1A', 'latin1'), 'MOSTRAR fim\n', null],
    ];
    for (const [nome, bytes, esperado, aviso] of casos) {
      fs.writeFileSync(path.join(pasta, nome), bytes);
      await p.$eval('#aviso', (e) => { e.hidden = true; });
      const [escolha] = await Promise.all([p.waitForFileChooser(), menu(p, 'Arquivo', 'Abrir...')]);
      await escolha.accept([path.join(pasta, nome)]);
      await p.waitForFunction((n) => lumivara.trabalho.nomes.programa === n, {}, nome);
      assert.equal(await texto(p, 'programa'), esperado, nome);
      assert.equal(await p.$eval('#aviso', (e) => (e.hidden ? null : e.textContent)), aviso, nome);
    }
    fs.rmSync(pasta, {recursive: true, force: true});
    await pg.fechar();
  });

  test('depois de recarregar, o cursor e a rolagem voltam aonde estavam', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    p.on('dialog', (d) => d.accept());
    await p.evaluate(() => {
      const linhas = Array.from({length: 400}, (_, i) => `MOSTRAR linha ${i + 1}`).join('\n');
      lumivara.programa.dispatch({changes: {from: 0, insert: linhas}});
      lumivara.ajuda.dispatch({changes: {from: 0, insert: 'Uso: A\nlinha 2 da ajuda'}});
    });
    await p.evaluate(() => {
      const v = lumivara.programa;
      v.focus();
      v.dispatch({selection: {anchor: v.state.doc.line(250).from + 8}});
      v.dispatch({effects: lumivara.EditorView.scrollIntoView(v.state.doc.line(230).from, {y: 'start'})});
      const a = lumivara.ajuda;
      a.dispatch({selection: {anchor: a.state.doc.line(2).from + 3}});
    });
    // The editor scrolls in its next frame, and tells of it in the one after.
    const quadros = () => p.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await quadros();
    await guardado(p);
    const onde = () => p.evaluate(() => {
      const v = lumivara.programa;
      return {
        cursor: v.state.selection.main.head - v.state.doc.lineAt(v.state.selection.main.head).from,
        linha: v.state.doc.lineAt(v.state.selection.main.head).number,
        topo: v.state.doc.lineAt(v.lineBlockAtHeight(v.scrollDOM.scrollTop).from).number,
        ajuda: lumivara.ajuda.state.selection.main.head,
      };
    });
    const antes = await onde();
    assert.deepEqual(antes, {cursor: 8, linha: 250, topo: 230, ajuda: 10});
    await recarregada(p);
    await p.waitForFunction(() => lumivara.programa.state.doc.lines === 400);
    await quadros();
    assert.deepEqual(await onde(), antes);
    await pg.fechar();
  });
});

// Accents in DOS: by default Executar writes code page 850 and DOS runs with
// it and the Brazilian keyboard; Projeto › Acentos para o DOS (CP 850) turns
// both off, and Baixar .BAT follows it.
describe('os acentos no DOS', () => {
  // The screen's 80×25 cells of 8×16 pixels, each as a string of its lit pixels.
  const celulas = (p) => p.evaluate(() => {
    const t = document.getElementById('tela');
    const dados = t.getContext('2d').getImageData(0, 0, t.width, t.height).data;
    const linhas = [];
    for (let l = 0; l < t.height / 16; ++l) {
      const linha = [];
      for (let c = 0; c < t.width / 8; ++c) {
        let bits = '';
        for (let y = 0; y < 16; ++y) {
          for (let x = 0; x < 8; ++x) {
            const i = ((l * 16 + y) * t.width + c * 8 + x) * 4;
            bits += dados[i] + dados[i + 1] + dados[i + 2] > 200 ? '1' : '0';
          }
        }
        linha.push(bits);
      }
      linhas.push(linha);
    }
    return linhas;
  });

  // The batch file's line, written by the translator in 850, and the same
  // words typed at the DOS prompt through the Brazilian keyboard's dead keys,
  // whose codes DOS itself chooses (a file of them reads as 850), look the
  // same on the screen, cell by cell.
  test('Executar mostra Opção, Você e ação como o teclado brasileiro do DOS os escreve', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    const frase = 'Opção Você ação';
    await digitar(p, '#programa', `MOSTRAR ${frase}`);
    await p.click('#executar');
    await p.waitForFunction(() => lumivara.dos.estado === 'fim', {timeout: 60000});
    // As a keyboard of any layout gives them: the character itself, accented or not.
    await p.evaluate(async (texto) => {
      const tela = document.getElementById('tela');
      const tecla = async (tipo, evento) => {
        tela.dispatchEvent(new KeyboardEvent(tipo, {...evento, bubbles: true}));
        await new Promise((r) => setTimeout(r, 40));
      };
      for (const key of [...texto, 'Enter']) {
        const shiftKey = key.length === 1 && key !== key.toLowerCase();
        const shift = {key: 'Shift', code: 'ShiftLeft', shiftKey};
        if (shiftKey) await tecla('keydown', shift);
        const evento = {key, code: key === 'Enter' ? 'Enter' : '', shiftKey};
        await tecla('keydown', evento);
        await tecla('keyup', evento);
        if (shiftKey) await tecla('keyup', {...shift, shiftKey: false});
      }
    }, `ECHO ${frase}> A.TXT`);
    let lido = Buffer.alloc(0);
    for (let i = 0; i < 300 && lido.length === 0; ++i) {
      await new Promise((r) => setTimeout(r, 100));
      lido = Buffer.from(await p.evaluate(() => lumivara.dos.lerarquivo('WINDOWS/A.TXT').then((b) => [...b], () => [])));
    }
    const cp850 = Buffer.from([0x4F, 0x70, 0x87, 0xC6, 0x6F, 0x20, 0x56, 0x6F, 0x63, 0x88, 0x20,
      0x61, 0x87, 0xC6, 0x6F, 0x0D, 0x0A]);
    assert.deepEqual([...lido], [...cp850], 'o que o teclado do DOS escreveu');
    // The screen shows the typed line once the emulator's next frame is drawn.
    const palavras = (linha, coluna) => linha.slice(coluna, coluna + frase.length).join('|');
    let tela = [];
    let saida = -1;
    for (let i = 0; i < 300 && saida < 0; ++i) {
      if (i > 0) await new Promise((r) => setTimeout(r, 100));
      tela = await celulas(p);
      saida = tela.findIndex((l) => l[0] !== l[1] && palavras(l, 0) !== '' &&
        tela.some((m) => palavras(m, 'C:\\WINDOWS>ECHO '.length) === palavras(l, 0)));
    }
    assert.ok(saida >= 0, 'nenhuma linha da tela mostra a frase como o teclado do DOS a escreve');
    // And an accented letter's cell is not its plain letter's: ç of Opção, c of Você.
    assert.notEqual(tela[saida][2], tela[saida][8]);
    await p.click('#parar');
    await pg.fechar();
  });

  test('Baixar .BAT segue o item Acentos para o DOS (CP 850), marcado de saída', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    p.on('dialog', (d) => d.accept());
    const programa = ['MOSTRAR Opção: você está no menu de ações!'];
    await digitar(p, '#programa', programa.join('\n'));
    const marcado = () => p.$eval('xpath/.//button[span[text()="Acentos para o DOS (CP 850)"]]',
                                  (b) => b.getAttribute('aria-checked'));
    const casos = [['true', 'A850', ['--pagina-dos', '850']], ['false', 'A1252', []]];
    for (const [estado, nome, opcoes] of casos) {
      assert.equal(await marcado(), estado);
      await menu(p, 'Arquivo', 'Baixar .BAT');
      await salvarcomo(p, nome);
      const esperado = nativo(comcrlf(programa), null, opcoes);
      assert.ok((await baixado(pg.downloads, `${nome}.bat`)).equals(esperado), nome);
      await menu(p, 'Projeto', 'Acentos para o DOS (CP 850)');
    }
    // The choice is kept for the next visit.
    await p.reload();
    await p.waitForSelector('body[data-pronto="tradutor"]');
    assert.equal(await marcado(), 'true');
    await pg.fechar();
  });
});

// Once opened, the page works without network: its service worker stored
// every file on the first load, and the manifest makes it installable.
describe('a página sem rede', () => {
  test('sem rede, a página recarrega, abre um exemplo, roda e mostra a ajuda', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    p.on('dialog', (d) => d.accept());
    await p.evaluate(() => navigator.serviceWorker.ready);
    // Chromium offers to install it as an app (outside a test's own
    // context, which is one no app is installed from).
    const sessao = await p.createCDPSession();
    const {installabilityErrors} = await sessao.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
    const manifesto = await p.evaluate(async () =>
      (await fetch(document.querySelector('link[rel="manifest"]').href)).json());
    assert.equal(manifesto.short_name, 'Lumivara');
    assert.ok(manifesto.icons.length > 0 && manifesto.start_url === './');
    await p.setOfflineMode(true);
    try {
      await p.reload();
      await p.waitForSelector('body[data-pronto="tradutor"]');
      await menu(p, 'Exemplos', 'saudacao.lum');
      await p.waitForFunction(() => lumivara.trabalho.nomes.programa === 'saudacao.lum');
      await p.click('#executar');
      await p.waitForFunction(() => lumivara.dos.estado === 'fim', {timeout: 60000});
      await p.click('#parar');
      await p.keyboard.press('F1');
      await p.waitForSelector('#documento[open]');
      assert.match(await p.$eval('#documento-texto', (e) => e.textContent), /Lumivara/);
      assert.doesNotMatch(await p.$eval('#documento-texto', (e) => e.textContent), /não pôde ser aberta/);
    } finally {
      await p.setOfflineMode(false);
    }
    await pg.fechar();
  });

  // A site that serves the page from a folder of its own.
  test('numa pasta do site, a página também abre sem rede', async () => {
    const outro = await servir(path.dirname(pagina));
    const contexto = await navegador.createBrowserContext();
    try {
      const p = await contexto.newPage();
      const base = `http://127.0.0.1:${outro.address().port}/${path.basename(pagina)}/`;
      await p.goto(`${base}?relogio=${RELOGIO}`);
      await p.waitForSelector('body[data-pronto="tradutor"]');
      assert.equal(await p.evaluate(async () => (await navigator.serviceWorker.ready).scope), base);
      await p.setOfflineMode(true);
      await p.reload();
      await p.waitForSelector('body[data-pronto="tradutor"]');
      await p.keyboard.press('F1');
      await p.waitForSelector('#documento[open]');
      assert.doesNotMatch(await p.$eval('#documento-texto', (e) => e.textContent), /não pôde ser aberta/);
      await p.setOfflineMode(false);
    } finally {
      await contexto.close();
      outro.close();
    }
  });
});

// WCAG's contrast of an element's colour (propriedade: 'color' for its text,
// 'outlineColor' for its focus ring) against the background behind it.
function contrastede(p, seletor, propriedade) {
  return p.$eval(seletor, (e, propriedade) => {
    const cor = (texto) => texto.match(/[\d.]+/g).map(Number);
    const luz = ([r, g, b]) => [r, g, b].map((c) => {
      const v = c / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    }).reduce((a, v, i) => a + v * [0.2126, 0.7152, 0.0722][i], 0);
    // A ring is drawn outside its element, on what is behind it.
    let fundo = propriedade === 'outlineColor' ? e.parentElement : e;
    while (fundo && (cor(getComputedStyle(fundo).backgroundColor)[3] === 0 ||
                     getComputedStyle(fundo).backgroundColor === 'rgba(0, 0, 0, 0)')) fundo = fundo.parentElement;
    const [a, b] = [luz(cor(getComputedStyle(e)[propriedade])), luz(cor(getComputedStyle(fundo).backgroundColor))];
    return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
  }, propriedade);
}

// WCAG's contrast of the texts a beginner must read: 4.5:1 for a tooltip's
// text, 3:1 for the focus ring against what is around it.
describe('a página se lê', () => {
  test('as dicas dos avisos e o anel do foco têm contraste', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    const contraste = (seletor, propriedade) => contrastede(p, seletor, propriedade);
    await digitar(p, '#programa', 'MOSTAR Oi');
    await digitar(p, '#ajuda', 'Uso: 100% certo');
    for (const editor of ['#programa', '#ajuda']) {
      const [palavra] = await p.$$(`${editor} .cm-lintRange-warning`);
      assert.ok(palavra, `sem aviso em ${editor}`);
      await palavra.hover();
      await p.waitForSelector(`${editor} .cm-tooltip-lint .cm-diagnostic`);
      const c = await contraste(`${editor} .cm-tooltip-lint .cm-diagnostic`, 'color');
      assert.ok(c >= 4.5, `a dica em ${editor} tem contraste ${c.toFixed(2)}:1`);
      await p.mouse.move(0, 700);
      await p.waitForSelector(`${editor} .cm-tooltip-lint`, {hidden: true});
    }
    // The first menu button, reached by Tab from the title before it.
    await p.evaluate(() => {
      const titulo = document.querySelector('.topo h1');
      titulo.tabIndex = -1;
      titulo.focus();
    });
    await p.keyboard.press('Tab');
    await p.waitForFunction(() => document.activeElement.closest('.topo'));
    const anel = await p.evaluate(() => {
      const e = document.activeElement;
      e.id = e.id || 'focado';
      return `#${e.id}`;
    });
    const c = await contraste(anel, 'outlineColor');
    assert.ok(c >= 3, `o anel do foco no cabeçalho tem contraste ${c.toFixed(2)}:1`);
    await pg.fechar();
  });

  // As on the desktop, in the order of exemplos/LEIAME.md and with what each shows.
  test('o menu Exemplos diz o que cada exemplo mostra', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    await p.click('xpath/.//div[@class="menu"]/button[text()="Exemplos"]');
    const itens = await p.$$eval('.menu ul[aria-label="Exemplos"] button', (bs) =>
      bs.map((b) => [b.querySelector('span').textContent, b.querySelector('.descricao')?.textContent ?? '']));
    const leiame = fs.readFileSync(path.join(raiz, 'exemplos/LEIAME.md'), 'utf8');
    assert.deepEqual(itens[0], ['saudacao.lum', 'Saudações na tela; comentários com |']);
    for (const [nome, descricao] of itens) {
      assert.ok(descricao !== '' && leiame.includes(`| \`${nome}\` |`), `${nome}: "${descricao}"`);
    }
    assert.deepEqual(itens.map(([n]) => n), [...leiame.matchAll(/^\| `([^`]+\.lum)`/gm)].map((m) => m[1]));
    await pg.fechar();
  });
});

// Projeto › Conferir com casos...: the editors' program against a teacher's
// cases file, run in the page's DOS with the grader's capture, gives the
// report lumivara-corrigir gives for the same program and cases in DOSBox,
// byte for byte: a case that passes, one whose screen differs, one that
// waits for a key the case does not give, and one with an accented key for
// the code page 850 CHOICE.
describe('Conferir com casos', () => {
  const corrigir = path.join(path.dirname(compilar), '../corrigir/lumivara-corrigir');
  const programa = [
    'MOSTRAR Gosta de batata? (S/N)',
    'ESCOLHA SN',
    '$SE $ESCOLHA 2 $ENTÃO VÁPARA NAO',
    'MOSTRAR Que bom!',
    'ESCOLHA ÇÃ',
    '$SE $ESCOLHA 2 $ENTÃO ECHO Escolheu Ã',
    '$FIM',
    'COMANDO_DE_LOTE: :NAO',
    'MOSTRAR Que pena.',
    'PAUSA',
  ];
  const casos = [
    'tempo = 20',
    'caso = Responde que sim e escolhe Ã',
    'teclas = S Ã',
    'mostra = Que bom!',
    'mostra = "Escolheu Ã"',
    'caso = Responde que não',
    'teclas = N ENTER',
    'mostra =',
    '    Que pena.',
    '    Que triste.',
    'caso = Sem a tecla da pausa',
    'teclas = N',
    'mostra = Que pena.',
  ].join('\n') + '\n';

  test('mostra o relatório da correção, com as diferenças e a tecla que faltou', async () => {
    const pasta = fs.mkdtempSync(path.join(RASCUNHO, 'lumivara-conferir-'));
    try {
      fs.writeFileSync(path.join(pasta, 'batata.casos'), casos);
      fs.mkdirSync(path.join(pasta, 'turma'));
      fs.writeFileSync(path.join(pasta, 'turma', 'programa.lum'), comcrlf(programa));
      // As the page runs it by default: in code page 850, with the Brazilian keyboard.
      const r = spawnSync(corrigir, ['--pagina-dos', '850', '--html', 'turma.html', 'batata.casos', 'turma'],
                          {cwd: pasta, env: {PATH: process.env.PATH, LC_ALL: 'C'}});
      assert.equal(r.status, 1, r.stderr.toString());
      const esperado = fs.readFileSync(path.join(pasta, 'turma.html'), 'utf8');

      const pg = await abrirpagina();
      const {p} = pg;
      await p.evaluate((t) => lumivara.programa.dispatch({changes: {from: 0, insert: t}}), programa.join('\n'));
      await p.waitForFunction(() => document.body.dataset.emdia === 'sim');
      await menu(p, 'Projeto', 'Conferir com casos...');
      await p.waitForSelector('#conferir[open]');
      const [escolha] = await Promise.all([p.waitForFileChooser(), p.click('#conferir-escolher')]);
      await escolha.accept([path.join(pasta, 'batata.casos')]);
      await p.waitForSelector('#conferir[data-pronto="sim"]', {timeout: 120000});
      const relatorio = await p.$eval('#conferir-relatorio', (f) => f.srcdoc);
      assert.equal(relatorio, esperado);
      // And the student reads it in the dialog: each case's verdict, the
      // expected line the screen lacked, and why the third one ended.
      const visto = await p.$eval('#conferir-relatorio', (f) => ({
        casos: [...f.contentDocument.querySelectorAll('tr td.ok, tr td.falha')].map((td) => td.textContent),
        faltou: [...f.contentDocument.querySelectorAll('.faltou')].map((s) => s.textContent),
        texto: f.contentDocument.body.innerText,
      }));
      assert.deepEqual(visto.casos, ['passou', 'falhou', 'falhou']);
      assert.deepEqual(visto.faltou, ['Que triste.']);
      assert.match(visto.texto, /esperou uma tecla que o caso não dá/);
      await p.click('#conferir button[value="ok"]');
      await pg.fechar();
    } finally {
      fs.rmSync(pasta, {recursive: true, force: true});
    }
  });
});

describe('Conferir com casos, os outros fins', () => {
  // Picks files in the dialog's chooser and waits for the conference's end.
  async function conferir(p, arquivos) {
    // The mark of the conference before, which the next one clears only
    // once the files are read.
    await p.$eval('#conferir', (d) => { delete d.dataset.pronto; });
    const [escolha] = await Promise.all([p.waitForFileChooser(), p.click('#conferir-escolher')]);
    await escolha.accept(arquivos);
    await p.waitForSelector('#conferir[data-pronto="sim"]', {timeout: 120000});
  }

  // A runaway program is ended at the case's time limit and says so; a
  // fault in the cases file is shown at its line and column, with no run.
  test('um laço sem fim para no tempo limite, e um erro nos casos aparece na sua linha', async () => {
    const pasta = fs.mkdtempSync(path.join(RASCUNHO, 'lumivara-conferir-'));
    try {
      fs.writeFileSync(path.join(pasta, 'laco.casos'), 'caso = Volta\ntempo = 2\nmostra = volta\n');
      fs.writeFileSync(path.join(pasta, 'ruim.casos'), 'caso = A\nteclas = S ENTRA\n');
      const pg = await abrirpagina();
      const {p} = pg;
      const laco = ['MOSTRAR começo', 'COMANDO_DE_LOTE: :VOLTA', 'MOSTRAR volta', 'COMANDO_DE_LOTE: GOTO VOLTA'];
      await p.evaluate((t) => lumivara.programa.dispatch({changes: {from: 0, insert: t}}), laco.join('\n'));
      await p.waitForFunction(() => document.body.dataset.emdia === 'sim');
      await menu(p, 'Projeto', 'Conferir com casos...');
      await conferir(p, [path.join(pasta, 'laco.casos')]);
      const texto = await p.$eval('#conferir-relatorio', (f) => f.contentDocument.body.innerText);
      assert.match(texto, /passou do tempo limite \(2 s\) e foi terminado/);
      assert.equal(await p.evaluate(() => lumivara.conferencia.conferindo ?? false), false);

      await conferir(p, [path.join(pasta, 'ruim.casos')]);
      assert.equal(await p.$eval('#conferir-estado', (e) => e.textContent),
                   'O arquivo de casos ruim.casos tem um erro, linha 2, coluna 12: tecla desconhecida: ' +
                   '"ENTRA" (use um caractere, um texto entre aspas ou ENTER, ESC, ESPAÇO, TAB, RETROCESSO, ' +
                   'CIMA, BAIXO, ESQUERDA, DIREITA, F1 a F10)');
      assert.ok(await p.$eval('#conferir-relatorio', (f) => f.hidden));
      await p.click('#conferir button[value="ok"]');
      await pg.fechar();
    } finally {
      fs.rmSync(pasta, {recursive: true, force: true});
    }
  });
});

// By keyboard alone, with a screen reader, on a phone.
describe('o teclado, o leitor de tela e o celular', () => {
  const foco = (p) => p.evaluate(() => document.activeElement.closest('.editor')?.id ?? document.activeElement.tagName);

  // Each editor reached with the keyboard shows a ring on the page's grey,
  // and a program or help editor says under itself how Tab works there, as
  // its description; Esc and then Tab does leave it.
  test('o editor com o foco tem anel e diz como se sai dele com o teclado', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    const dica = (id) => p.$eval(`#${id}`, (e) => {
      const d = e.querySelector('.cm-dica-do-tab');
      const descrita = document.getElementById(e.querySelector('.cm-content').getAttribute('aria-describedby'));
      return {visivel: Boolean(d && d.getClientRects().length > 0), texto: d?.textContent ?? '',
        descricao: descrita?.textContent ?? ''};
    });
    for (const id of ['programa', 'ajuda', 'lote']) {
      await p.focus(`#${id} .cm-content`);
      assert.equal(await foco(p), id);
      // CodeMirror marks the focused editor in its next update, not in the
      // focus event itself; wait for that mark to move here.
      await p.waitForFunction((i) => {
        const focados = document.querySelectorAll('.cm-editor.cm-focused');
        return focados.length === 1 && focados[0].closest(`#${i}`) !== null;
      }, {timeout: 10000}, id);
      const anel = await p.$eval(`#${id}`, (e) => {
        const c = getComputedStyle(e);
        return {estilo: c.outlineStyle, largura: parseFloat(c.outlineWidth)};
      });
      assert.ok(anel.estilo !== 'none' && anel.largura >= 2, `anel de ${id}: ${JSON.stringify(anel)}`);
      const c = await contrastede(p, `#${id}`, 'outlineColor');
      assert.ok(c >= 3, `o anel do foco de ${id} tem contraste ${c.toFixed(2)}:1`);
      if (id === 'lote') continue;
      const d = await dica(id);
      assert.ok(d.visivel, `sem a linha do Tab sob ${id}`);
      assert.match(d.texto, /Tab insere uma tabulação.*Esc e depois Tab/);
      assert.equal(d.descricao, d.texto);
      const t = await contrastede(p, `#${id} .cm-dica-do-tab`, 'color');
      assert.ok(t >= 4.5, `a linha do Tab sob ${id} tem contraste ${t.toFixed(2)}:1`);
      // Only where the focus is.
      const outro = id === 'programa' ? 'ajuda' : 'programa';
      assert.equal((await dica(outro)).visivel, false, `a linha do Tab sob ${outro} sem o foco`);
    }
    await p.click('#programa .cm-content');
    await p.keyboard.press('Tab');
    assert.equal(await foco(p), 'programa');
    assert.equal(await p.evaluate(() => lumivara.programa.state.doc.toString()), '\t');
    await p.keyboard.press('Escape');
    await p.keyboard.press('Tab');
    assert.notEqual(await foco(p), 'programa');
    assert.equal(await p.evaluate(() => lumivara.programa.state.doc.toString()), '\t');
    await pg.fechar();
  });

  // From an editor by its key, from a menu by the mouse or by the keyboard:
  // the menu item that opened the dialog is hidden by then.
  test('fechar um diálogo devolve o foco aonde ele estava', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    const pelomenu = (nome, item) => () => menu(p, nome, item);
    const peloteclado = (nome, item) => async () => {
      await p.focus(`xpath/.//div[@class="menu"]/button[text()="${nome}"]`);
      await p.keyboard.press('ArrowDown');
      for (let i = 0; i < 10 && await p.evaluate(() => document.activeElement.querySelector('span')?.textContent) !== item; ++i) {
        await p.keyboard.press('ArrowDown');
      }
      await p.keyboard.press('Enter');
    };
    const casos = [
      ['programa', 'documento', () => p.keyboard.press('F1'), () => p.keyboard.press('Escape')],
      ['ajuda', 'sobre', pelomenu('Ajuda', 'Sobre'), () => p.click('#sobre button[value="ok"]')],
      ['lote', 'disco', pelomenu('Arquivo', 'Arquivos do disco C...'), () => p.keyboard.press('Escape')],
      ['programa', 'sobre', peloteclado('Ajuda', 'Sobre'), () => p.keyboard.press('Escape')],
    ];
    for (const [editor, dialogo, abrir, fechar] of casos) {
      await p.click(`#${editor} .cm-content`);
      await abrir();
      await p.waitForSelector(`#${dialogo}[open]`);
      await fechar();
      await p.waitForSelector(`#${dialogo}:not([open])`);
      await p.waitForFunction((e) => document.activeElement.closest('.editor')?.id === e, {timeout: 2000}, editor)
        .catch(async () => assert.fail(`depois de ${dialogo}, o foco está em ${await foco(p)}, não em ${editor}`));
    }
    await pg.fechar();
  });

  // What the page says to a screen reader, from every live region, while the
  // user types: nothing for each key; after the pause, the failure once, and
  // once that the batch file is made again.
  test('a região viva não fala a cada tecla, só depois da pausa e quando o estado muda', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    await p.evaluate(() => {
      window.falas = [];
      const viva = '[aria-live]:not([aria-live="off"]), [role="status"], [role="alert"], [role="log"]';
      new MutationObserver((registros) => {
        const regioes = new Set(registros.map((r) => (r.target.nodeType === 1 ? r.target : r.target.parentElement)?.closest(viva)));
        for (const r of regioes) if (r && r.textContent.trim()) window.falas.push(r.textContent.trim());
      }).observe(document.body, {subtree: true, childList: true, characterData: true});
    });
    // What was said once the page is done, and in a while after it: the
    // announcement comes after the linter's pause, and a second must not.
    const falas = async ({alguma = false} = {}) => {
      await p.waitForFunction(() => document.body.dataset.emdia === 'sim');
      if (alguma) await p.waitForFunction(() => window.falas.length > 0);
      await new Promise((r) => setTimeout(r, 800));
      return p.evaluate(() => window.falas.splice(0));
    };
    await p.click('#programa .cm-content');
    await p.keyboard.type('MOSTRAR Oi\nMOSTRAR tudo bem?', {delay: 40});
    assert.deepEqual(await falas(), []);
    await p.keyboard.type('\nCOPIAR A.TXT', {delay: 40});
    assert.deepEqual(await falas({alguma: true}), ['Erro na linha 3: List index out of bounds (2)']);
    await p.keyboard.type(' B.TXT', {delay: 40});
    const feito = await falas({alguma: true});
    assert.equal(feito.length, 1, JSON.stringify(feito));
    assert.match(feito[0], /^O arquivo de lote foi feito de novo: \d+ linhas, \d+ bytes\.$/);
    // The line above the batch view still says it, for whoever reads it.
    assert.match(await p.$eval('#estado-lote', (e) => e.textContent), /^\d+ linhas, \d+ bytes\.$/);
    await pg.fechar();
  });

  // The DOS screen is a picture: on a phone no on-screen keyboard reaches it.
  // While DOS waits on an ESCOLHA, buttons under it offer exactly its keys,
  // and while it waits on a PAUSA, Enter; a tap types that key.
  test('num celular, uma ESCOLHA e uma PAUSA se respondem com um toque', async () => {
    const pg = await abrirpagina({largura: 390, altura: 844, toque: true});
    const {p} = pg;
    const {feita} = await esperartraducao(p);
    await p.evaluate((t) => lumivara.programa.dispatch({changes: {from: 0, insert: t}}), [
      'MOSTRAR Qual? (1, 2 ou 3)', 'ESCOLHA 123',
      '$SE $ESCOLHA 3 $ENTÃO VÁPARA TRES', '$SE $ESCOLHA 2 $ENTÃO VÁPARA DOIS',
      'COMANDO_DE_LOTE: ECHO um> R.TXT', 'VÁPARA FIM',
      'COMANDO_DE_LOTE: :DOIS', 'COMANDO_DE_LOTE: ECHO dois> R.TXT', 'VÁPARA FIM',
      'COMANDO_DE_LOTE: :TRES', 'COMANDO_DE_LOTE: ECHO tres> R.TXT',
      'COMANDO_DE_LOTE: :FIM', 'PAUSA', 'COMANDO_DE_LOTE: ECHO pronto>> R.TXT',
    ].join('\n'));
    await feita;
    const teclas = () => p.$$eval('#teclas-dos:not([hidden]) button', (bs) =>
      bs.filter((b) => b.getClientRects().length > 0).map((b) => b.textContent));
    assert.deepEqual(await teclas(), []);
    await p.tap('#executar');
    await p.waitForFunction(() => lumivara.dos.estado === 'esperando', {timeout: 60000});
    await p.waitForSelector('#teclas-dos:not([hidden]) button');
    assert.deepEqual(await teclas(), ['1', '2', '3']);
    await (await p.$('xpath/.//*[@id="teclas-dos"]//button[text()="2"]')).tap();
    await p.waitForFunction(() => lumivara.dos.estado === 'esperando' && /^@?PAUSE/i.test(lumivara.dos.linhadaespera.trim()),
                            {timeout: 20000});
    await p.waitForFunction(() => document.querySelector('#teclas-dos button')?.textContent === 'Enter');
    assert.deepEqual(await teclas(), ['Enter']);
    await (await p.$('xpath/.//*[@id="teclas-dos"]//button[text()="Enter"]')).tap();
    await p.waitForFunction(() => lumivara.dos.estado === 'fim', {timeout: 20000});
    assert.deepEqual(await teclas(), []);
    const lido = Buffer.from(await p.evaluate(() => lumivara.dos.lerarquivo('WINDOWS/R.TXT').then((b) => [...b])));
    assert.equal(lido.toString('latin1'), 'dois\r\npronto\r\n');
    await p.click('#parar');
    await pg.fechar();
  });

  // The emulator tells the line DOS reads as UTF-8, where the batch file's
  // accented letters are lost: the keys come from the batch file's own
  // line, and of two lines that the emulator tells alike (Ç and ü are both
  // a byte it cannot read), from the one DOS is at. And the page's DOSBox
  // knows no CHOICE /T: it shows the time-out as text and waits as ever.
  test('num celular, uma ESCOLHA de letras acentuadas e um CHOICE com /T oferecem as suas teclas', async () => {
    const pg = await abrirpagina({largura: 390, altura: 844, toque: true});
    const {p} = pg;
    const {feita} = await esperartraducao(p);
    await p.evaluate((t) => lumivara.programa.dispatch({changes: {from: 0, insert: t}}), [
      'ESCOLHA ÇÃ', 'COMANDO_DE_LOTE: IF ERRORLEVEL 2 ECHO til> R.TXT',
      'ESCOLHA üÃ', 'COMANDO_DE_LOTE: IF NOT ERRORLEVEL 2 ECHO trema>> R.TXT',
      'COMANDO_DE_LOTE: CHOICE /C:xy /T:x,1 Tempo', 'COMANDO_DE_LOTE: IF ERRORLEVEL 2 ECHO y>> R.TXT',
    ].join('\n'));
    await feita;
    const teclas = () => p.$$eval('#teclas-dos:not([hidden]) button', (bs) => bs.map((b) => b.textContent));
    await p.tap('#executar');
    for (const [oferecidas, tecla] of [[['Ç', 'Ã'], 'Ã'], [['ü', 'Ã'], 'ü'], [['x', 'y'], 'y']]) {
      await p.waitForFunction((t) => lumivara.dos.estado === 'esperando' &&
                                     document.querySelector('#teclas-dos button')?.textContent === t,
                              {timeout: 60000}, oferecidas[0])
          .catch(async () => assert.fail(`sem as teclas ${oferecidas}: ${await teclas()}`));
      assert.deepEqual(await teclas(), oferecidas);
      await (await p.$(`xpath/.//*[@id="teclas-dos"]//button[text()="${tecla}"]`)).tap();
    }
    await p.waitForFunction(() => lumivara.dos.estado === 'fim', {timeout: 20000});
    const lido = Buffer.from(await p.evaluate(() => lumivara.dos.lerarquivo('WINDOWS/R.TXT').then((b) => [...b])));
    assert.equal(lido.toString('latin1'), 'til\r\ntrema\r\ny\r\n');
    await p.click('#parar');
    await pg.fechar();
  });
});

// F1: the desktop's help document, as it applies to the page.
describe('a ajuda da página', () => {
  // The document's headings as it writes them: "N. TITLE" under a rule of
  // '=', "N.M Title" inside section N.
  const documento = fs.readFileSync(path.join(raiz, 'doc/ajuda-lumivara.txt'), 'utf8').split('\n');
  const titulos = [];
  documento.forEach((linha, i) => {
    const secao = /^(\d+)\. \S/.exec(linha);
    if (secao && /^={3,}\s*$/.test(documento[i - 1] ?? '')) titulos.push(secao[1]);
    const sub = /^(\d+)\.(\d+) \S/.exec(linha);
    if (sub && sub[1] === titulos.filter((t) => !t.includes('.')).at(-1)) titulos.push(`${sub[1]}.${sub[2]}`);
  });

  const aberta = (p, numero) => p.waitForFunction((n) => {
    const h = document.getElementById(`ajuda-secao-${n}`);
    const caixa = document.getElementById('documento-texto').getBoundingClientRect();
    const r = h?.getBoundingClientRect();
    return document.getElementById('documento').open && document.activeElement === h &&
           r.top >= caixa.top - 1 && r.top < caixa.bottom;
  }, {timeout: 5000}, numero).catch(() => assert.fail(`a seção ${numero} não ficou à vista, com o foco`));

  // The list of sections links every heading; a "seção N" of the text is a
  // link to N; and each section that tells the desktop's way of working has
  // the page's own said at its head.
  test('F1 mostra a ajuda com as seções ligadas e o que muda na página', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    await p.click('#programa .cm-content');
    await p.keyboard.press('F1');
    await p.waitForSelector('#documento[open] .ajuda-indice a');
    assert.deepEqual(await p.$$eval('.ajuda-indice a', (as) => as.map((a) => a.dataset.secao)), titulos);
    assert.ok(titulos.length > 30 && titulos.includes('18.3'));
    // Each title shows its number once: the list numbers nothing ("1. 1. PRIMEIROS PASSOS", "1. 16.1 ...").
    assert.deepEqual(await p.$$eval('.ajuda-indice li', (ls) => [...new Set(ls.map((l) => getComputedStyle(l).listStyleType))]),
                     ['none']);
    await p.click('.ajuda-indice a[data-secao="13"]');
    await aberta(p, '13');
    // In section 1, "(veja a seção 14)".
    await p.click('section[data-secao="1"] a[data-secao="14"]');
    await aberta(p, '14');
    const desktop = /duplo-clique|\(F7\)|\(F8\)|Arquivo > Exemplos|~\/\.local|"Fazer arquivo executável/;
    const secoes = await p.$$eval('.ajuda-secao[data-secao]', (ss) => ss.map((s) => ({
      numero: s.dataset.secao,
      texto: [...s.children].filter((c) => !c.matches('aside')).map((c) => c.textContent).join('\n'),
      nota: s.querySelector('aside.nesta-pagina')?.textContent ?? '',
    })));
    const dodesktop = secoes.filter((s) => desktop.test(s.texto));
    assert.ok(dodesktop.some((s) => s.numero === '1') && dodesktop.some((s) => s.numero === '13'));
    for (const s of dodesktop) assert.match(s.nota, /^Nesta página: /, `a seção ${s.numero} fala do computador`);
    const primeira = secoes.find((s) => s.numero === '1').nota;
    assert.match(primeira, /Baixar \.BAT/);
    assert.match(primeira, /menu Exemplos/);
    // Every word of the document is there.
    const mostrado = (await p.$eval('#documento-texto', (e) => e.textContent)).replace(/\s+/g, '');
    for (const linha of documento) {
      if (/^ÍNDICE|^-+$|^\s+\d+\. /.test(linha) || /^=+$/.test(linha)) continue;
      assert.ok(mostrado.includes(linha.replace(/\s+/g, '')), `falta na ajuda: ${linha}`);
    }
    await p.keyboard.press('Escape');
    await p.waitForFunction(() => document.activeElement.closest('.editor')?.id === 'programa');
    await pg.fechar();
  });

  // A warning's "(veja a seção 18.3 da ajuda)" in its tooltip, and the
  // error box's explanation.
  test('o "veja a seção N" de um diagnóstico abre a ajuda nessa seção', async () => {
    const pg = await abrirpagina();
    const {p} = pg;
    await digitar(p, '#programa', 'MOSTRAR Uso: 100% certo');
    const [palavra] = await p.$$('#programa .cm-lintRange-warning');
    assert.ok(palavra, 'sem aviso');
    await palavra.hover();
    const ligacao = await p.waitForSelector('#programa .cm-tooltip-lint .cm-diagnostic a[data-secao="18.3"]');
    assert.match(await ligacao.evaluate((a) => a.closest('.cm-diagnostic').textContent), /veja a seção 18\.3 da ajuda/);
    await ligacao.click();
    await aberta(p, '18.3');
    await p.keyboard.press('Escape');
    await p.waitForSelector('#documento:not([open])');

    await p.evaluate(() => {
      lumivara.mostrarerro('Algo falhou', 2, 'Escreva o menu inteiro (veja a seção 9 da ajuda).');
    });
    await p.waitForSelector('#erro[open]');
    await p.click('#erro-texto a[data-secao="9"]');
    await aberta(p, '9');
    assert.equal(await p.$eval('#erro', (d) => d.open), false);
    await pg.fechar();
  });
});
