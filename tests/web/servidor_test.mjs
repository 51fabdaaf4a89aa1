// The page's static server (web/servidor.mjs) against requests that once
// ended it or stalled it: each gets its status, and the server goes on
// serving. It runs in a process of its own, as nobody when the test runs as
// root (root reads any file, so no file would be unreadable to it).
//
//   node servidor_test.mjs

import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

const servidorjs = path.resolve(path.dirname(fileURLToPath(import.meta.url)),
    '../../web/servidor.mjs');
const NOBODY = 65534;

let pasta;
let filho;
let porta;

// GET caminho as it stands (no encoding by the client); {status, corpo}, or
// a failure after two seconds without an answer.
function pedir(caminho) {
  return new Promise((resolver, rejeitar) => {
    const pedido = http.get({host: '127.0.0.1', port: porta, path: caminho, timeout: 2000},
        (resposta) => {
          let corpo = '';
          resposta.setEncoding('utf8');
          resposta.on('data', (d) => corpo += d);
          resposta.on('end', () => resolver({status: resposta.statusCode, corpo}));
        });
    pedido.on('timeout', () => pedido.destroy(new Error(`no answer to ${caminho}`)));
    pedido.on('error', rejeitar);
  });
}

before(async () => {
  pasta = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivara-servidor-'));
  fs.chmodSync(pasta, 0o755);
  const site = path.join(pasta, 'site');
  fs.mkdirSync(path.join(site, 'sub'), {recursive: true});
  fs.writeFileSync(path.join(site, 'index.html'), 'inicio');
  fs.writeFileSync(path.join(site, 'a.txt'), 'conteudo de a');
  fs.writeFileSync(path.join(pasta, 'segredo.txt'), 'fora do site');
  fs.symlinkSync(path.join(pasta, 'segredo.txt'), path.join(site, 'segredo.txt'));
  fs.symlinkSync('/etc/passwd', path.join(site, 'passwd'));
  fs.symlinkSync('..', path.join(site, 'acima'));
  fs.symlinkSync('a.txt', path.join(site, 'atalho.txt'));
  fs.writeFileSync(path.join(site, 'fechado.txt'), 'ninguem le');
  fs.chmodSync(path.join(site, 'fechado.txt'), 0);
  execFileSync('mkfifo', [path.join(site, 'cano')]);

  // nobody may not reach the checkout (under /root, say): the server runs
  // from a copy beside the site.
  const copia = path.join(pasta, 'servidor.mjs');
  fs.copyFileSync(servidorjs, copia);
  fs.chmodSync(copia, 0o644);
  const codigo = `import {servir} from ${JSON.stringify(copia)};
    const s = await servir(${JSON.stringify(site)});
    console.log(s.address().port);`;
  const comonobody = process.getuid?.() === 0 ? {uid: NOBODY, gid: NOBODY} : {};
  filho = spawn(process.execPath, ['--input-type=module', '-e', codigo],
      {stdio: ['ignore', 'pipe', 'inherit'], ...comonobody});
  porta = await new Promise((resolver, rejeitar) => {
    filho.stdout.once('data', (d) => resolver(Number(String(d).trim())));
    filho.once('exit', (c) => rejeitar(new Error(`the server ended (${c})`)));
  });
});

after(() => {
  filho?.kill();
  if (pasta) fs.rmSync(pasta, {recursive: true, force: true});
});

test('cada pedido tem a sua resposta, e o servidor continua', async () => {
  const casos = [
    ['/', 200, 'inicio'],
    ['/a.txt', 200, 'conteudo de a'],
    ['/atalho.txt', 200, 'conteudo de a'],  // a link that stays inside
    ['/%E0%A4%A', 400],                     // a malformed percent-encoding
    ['/a%00.txt', 400],
    ['/fechado.txt', 403],                  // unreadable
    ['/nada.txt', 404],
    ['/sub', 404],                          // a folder
    ['/sub/', 404],                         // a folder without index.html
    ['/../segredo.txt', 404],
    ['/%2E%2E/segredo.txt', 404],
    ['/segredo.txt', 404],                  // links that lead outside
    ['/passwd', 404],
    ['/acima/segredo.txt', 404],
  ];
  for (const [caminho, status, corpo] of casos) {
    const r = await pedir(caminho);
    assert.equal(r.status, status, caminho);
    if (corpo !== undefined) assert.equal(r.corpo, corpo, caminho);
  }
  // More pipes than Node has file threads: none of them may hold one.
  for (let i = 0; i < 8; i++) assert.equal((await pedir('/cano')).status, 404, `pipe, ${i}`);
  assert.equal((await pedir('/a.txt')).corpo, 'conteudo de a');
  assert.equal(filho.exitCode, null, 'the server is still running');
});
