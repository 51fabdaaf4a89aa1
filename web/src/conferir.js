// Projeto › Conferir com casos... in the page: the program in the editors
// graded against the teacher's cases file before it is handed in, by the
// grader's own core (the module's Conferencia) and with the grader's own
// screen capture, run in the page's DOS. Each case runs in a machine of its
// own, laid out as lumivara-corrigir lays out its runs: the program's batch
// file under its 8.3 name on drive C with the program's files and the
// case's, the capture and its keys on drive Y. The capture gives the case's
// keys to the program in order and logs the screen at each key read, each
// CLS and the end; the page reads that log while the machine runs and ends
// the machine as soon as the log says the batch file ended or waits for a
// key the case does not give, or at the case's time limit. The core then
// judges the case from the log and drive C, and writes the report
// lumivara-corrigir --html writes, which the student reads as the teacher
// will.
//
// A machine stopped at the time limit gives what the log held at its last
// record: the rows shown after it, which the desktop's grader reads from
// DOSBox's memory, the page's DOS cannot give, nor, while it still goes
// through batch lines, its drive C.

import {MAQUINA, emulador, encerrar} from './dos.js';

// Where the module's file system keeps a conference: the cases' files, the
// program's folder and the run being prepared or judged.
const PASTA = '/conferencia';
// Milliseconds between two reads of the capture's log.
const INTERVALO = 100;
// Milliseconds the machine has to answer a read of its files.
const PRAZO_DA_LEITURA = 5000;

// DOSBox as the grader's: the page's machine, then the capture around the
// batch file, run from a line of the start as F5 runs it; with acentos, the
// Brazilian keyboard and code page 850 first.
const configuracao = (acentos) => `${MAQUINA}[autoexec]
mount c C
mount y Y
c:
${acentos ? 'keyb br 850\n' : ''}@echo off
Y:\\CAPTURA.COM
CALL Y:\\RODAR.BAT
Y:\\CAPTURA.COM
`;

const esperar = (ms) => new Promise((r) => setTimeout(r, ms));

// The promise's value, or a failure when the machine does not answer within ms.
class SemResposta extends Error {}
function comprazo(promessa, ms = PRAZO_DA_LEITURA) {
  let tempo;
  const prazo = new Promise((_, rejeitar) => {
    tempo = setTimeout(() => rejeitar(new SemResposta('o DOS da página não respondeu')), ms);
  });
  return Promise.race([promessa, prazo]).finally(() => clearTimeout(tempo));
}

// Empties a folder of the module's file system, making it if it is not there.
function esvaziar(FS, pasta) {
  if (FS.analyzePath(pasta).exists) {
    for (const nome of FS.readdir(pasta)) {
      if (nome === '.' || nome === '..') continue;
      const caminho = `${pasta}/${nome}`;
      if (FS.isDir(FS.stat(caminho).mode)) {
        esvaziar(FS, caminho);
        FS.rmdir(caminho);
      } else {
        FS.unlink(caminho);
      }
    }
  } else {
    FS.mkdirTree(pasta);
  }
}

// The files below a folder of the module's file system as the emulator's
// entries, under unidade ('C', 'Y').
function entradas(FS, pasta, unidade) {
  const lista = [];
  for (const nome of FS.readdir(pasta)) {
    if (nome === '.' || nome === '..') continue;
    const caminho = `${pasta}/${nome}`;
    if (FS.isDir(FS.stat(caminho).mode)) {
      lista.push(...entradas(FS, caminho, `${unidade}/${nome}`));
    } else {
      lista.push({path: `${unidade}/${nome}`, contents: FS.readFile(caminho)});
    }
  }
  return lista;
}

// The cases file among the files chosen is the first that reads as one:
// those named .casos first, then .txt, then the rest.
function candidatos(arquivos) {
  const ordem = (a) => (/\.casos$/i.test(a.nome) ? 0 : /\.txt$/i.test(a.nome) ? 1 : 2);
  return [...arquivos].sort((a, b) => ordem(a) - ordem(b));
}

export class Conferencia {
  // modulo: the core's module (the translator's).
  constructor(modulo) {
    this.modulo = modulo;
    this.ci = null;
    this.vez = 0;  // counts the conferences asked for: a stop or a later one ends an earlier
  }

  get conferindo() {
    return this.ativa === this.vez && this.ativa > 0;
  }

  // Grades the program: casos are the files the student chose ([{nome,
  // bytes}], the cases file and the files it copies to drive C), programa
  // and ajuda (null: none) the editors' bytes, nome the program's file name,
  // arquivos the page's drive C files ([{nome, bytes}]); with acentos, in
  // code page 850. progresso(texto) tells how far it went. Resolves {html}
  // with the report, {erro} when the cases file has a fault, or null when
  // stopped.
  async conferir({casos, programa, ajuda, nome, arquivos, acentos}, progresso = () => {}) {
    const vez = ++this.vez;
    this.ativa = vez;
    const {FS} = this.modulo;
    esvaziar(FS, PASTA);
    FS.mkdirTree(`${PASTA}/casos`);
    FS.mkdirTree(`${PASTA}/entrega`);
    for (const a of casos) FS.writeFile(`${PASTA}/casos/${a.nome}`, a.bytes);
    for (const a of arquivos) FS.writeFile(`${PASTA}/entrega/${a.nome}`, a.bytes);
    const c = new this.modulo.Conferencia();
    try {
      let lidos = null;
      let primeiro = null;
      for (const a of candidatos(casos)) {
        const r = c.lercasos(a.bytes, `${PASTA}/casos`);
        if (r.casos) {
          lidos = r;
          break;
        }
        primeiro ??= {nome: a.nome, ...r};
      }
      if (!lidos) {
        const onde = primeiro.linha ? `, linha ${primeiro.linha}, coluna ${primeiro.coluna}` : '';
        return {erro: `O arquivo de casos ${primeiro.nome} tem um erro${onde}: ${primeiro.mensagem}`};
      }
      const pagina = acentos ? this.modulo.DOS850 : this.modulo.WINDOWS1252;
      if (c.entregar({pasta: `${PASTA}/entrega`, nome, programa, ajuda, pagina})) {
        for (let i = 0; i < lidos.casos; ++i) {
          progresso(`Rodando o caso ${i + 1} de ${lidos.casos} no DOS da página...`);
          const pasta = `${PASTA}/rodada`;
          esvaziar(FS, pasta);
          const prazo = c.prepararcaso(i, pasta);
          const rodada = prazo < 0 ? {log: new Uint8Array(0), noprazo: false}
                                   : await this.rodar(pasta, prazo, acentos, vez);
          // A stop, or a later conference, while the run's files were read.
          if (!rodada || vez !== this.vez) return null;
          c.avaliarcaso(i, rodada.log, rodada.noprazo, pasta);
        }
      }
      return {html: c.relatorio()};
    } finally {
      c.liberar();
      if (this.ativa === vez) this.ativa = 0;
    }
  }

  // Ends the conference under way, and its machine at once.
  parar() {
    ++this.vez;
    this.ativa = 0;
    const ci = this.ci;
    this.ci = null;
    if (ci) encerrar(ci);
  }

  // One case's run from the folders of pasta: {log, noprazo}, with drive C
  // after it copied back into pasta/c; null when stopped.
  async rodar(pasta, prazo, acentos, vez) {
    const {FS} = this.modulo;
    const emulators = await emulador();
    if (vez !== this.vez) return null;
    const ci = await emulators.dosboxWorker([
      {dosboxConf: configuracao(acentos), jsdosConf: {version: '8'}},
      ...entradas(FS, `${pasta}/c`, 'C'),
      ...entradas(FS, `${pasta}/y`, 'Y'),
    ]);
    if (vez !== this.vez) {
      encerrar(ci);
      return null;
    }
    this.ci = ci;
    // Read as they come, or the emulator keeps every message for a reader.
    ci.events().onMessage(() => {});
    const limite = performance.now() + prazo * 1000;
    let log = new Uint8Array(0);
    let noprazo = false;
    try {
      for (;;) {
        await esperar(INTERVALO);
        if (vez !== this.vez) return null;
        // A machine going through batch lines answers nothing until a key
        // read or the end: one that has not answered by the limit runs past it.
        try {
          log = (await comprazo(lerlog(ci), Math.max(limite - performance.now(), INTERVALO))) ?? log;
        } catch (e) {
          if (!(e instanceof SemResposta)) throw e;
          noprazo = true;
          break;
        }
        if (vez !== this.vez) return null;
        if (this.modulo.estadodolog(log) !== 'rodando') break;
        if (performance.now() >= limite) {
          noprazo = true;
          break;
        }
      }
      esvaziar(FS, `${pasta}/c`);
      const arvore = await comprazo(ci.fsTree());
      const c = arvore.nodes?.find((n) => n.name === 'C');
      await copiar(ci, FS, c?.nodes ?? [], 'C', `${pasta}/c`);
    } catch (e) {
      // A machine still running gives no drive C: the case is judged by what it showed.
      if (vez !== this.vez) return null;
      if (!(e instanceof SemResposta)) throw e;
    } finally {
      if (this.ci === ci) this.ci = null;
      encerrar(ci);
    }
    return {log, noprazo};
  }
}

// The capture's log so far, or null before it exists (the emulator never
// answers a read of a file that is not there).
async function lerlog(ci) {
  const arvore = await ci.fsTree();
  const y = arvore.nodes?.find((n) => n.name === 'Y');
  if (!y?.nodes?.some((n) => n.name === 'TELA.LOG')) return null;
  return ci.fsReadFile('Y/TELA.LOG');
}

// The machine's files below nos (its tree under caminho) into pasta.
async function copiar(ci, FS, nos, caminho, pasta) {
  for (const no of nos) {
    if (no.nodes) {
      FS.mkdirTree(`${pasta}/${no.name}`);
      await copiar(ci, FS, no.nodes, `${caminho}/${no.name}`, `${pasta}/${no.name}`);
    } else {
      FS.writeFile(`${pasta}/${no.name}`, await comprazo(ci.fsReadFile(`${caminho}/${no.name}`)));
    }
  }
}

const CASOS = {descricao: 'Casos do professor e os arquivos que eles copiam', extensoes: ['.casos', '.txt']};

// The dialog of Projeto › Conferir com casos...: choosing the cases file
// (with the files it copies to drive C) runs the conference, and the report
// shows in the dialog as the teacher's page shows it. modulo() gives the
// core's module once loaded, parardos() ends the page's own run (one
// machine at a time), entregue() what is graded ({programa, ajuda, nome,
// arquivos, acentos}), abrir(tipo) the files picked, mostrar(dialogo) shows
// a dialog. Gives {abrir, parar}.
export function ligarconferencia({modulo, parardos, entregue, abrir, mostrar}) {
  const $ = (id) => document.getElementById(id);
  const dialogo = $('conferir');
  const estado = $('conferir-estado');
  const relatorio = $('conferir-relatorio');
  const escolher = $('conferir-escolher');
  const pararbotao = $('conferir-parar');
  let conferencia = null;

  const rodando = (sim) => {
    escolher.disabled = sim;
    pararbotao.disabled = !sim;
  };

  escolher.addEventListener('click', async () => {
    const m = modulo();
    if (!m) {
      estado.textContent = 'O tradutor ainda não foi carregado.';
      return;
    }
    const casos = await abrir(CASOS);
    if (casos.length === 0) return;
    conferencia ??= new Conferencia(m);
    await parardos();
    rodando(true);
    relatorio.hidden = true;
    dialogo.dataset.pronto = 'nao';
    let r;
    try {
      r = await conferencia.conferir({casos, ...entregue()}, (texto) => { estado.textContent = texto; });
    } catch (e) {
      r = {erro: `Não foi possível conferir: ${e.message}`};
    }
    if (r === null) return;  // stopped: parar() said so
    rodando(false);
    if (r.erro) {
      estado.textContent = r.erro;
    } else {
      estado.textContent = 'Pronto: o relatório abaixo é o que a correção do professor vai mostrar.';
      relatorio.srcdoc = r.html;
      relatorio.hidden = false;
    }
    dialogo.dataset.pronto = 'sim';
  });

  const parar = () => {
    if (!conferencia?.conferindo) return;
    conferencia.parar();
    rodando(false);
    estado.textContent = 'A conferência parou.';
    dialogo.dataset.pronto = 'sim';
  };
  pararbotao.addEventListener('click', parar);
  // Closing the dialog stops a conference under way.
  dialogo.addEventListener('close', parar);

  return {
    abrir: () => {
      if (!conferencia?.conferindo) {
        estado.textContent = 'Escolha o arquivo de casos do professor (e os arquivos que ele copia para o disco C).';
      }
      mostrar(dialogo);
      escolher.focus();
    },
    parar,
  };
}
