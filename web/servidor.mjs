// The built page over HTTP on 127.0.0.1, as a static host serves it: for the
// browser tests, the benchmarks and the README's picture, which each start
// one on a free port. Only regular files whose real path lies inside the
// folder are served; a bad request gets its status (400, 403, 404) and the
// server goes on: no name, link, pipe or unreadable file can end or stall it.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {pipeline} from 'node:stream';

const TIPOS = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// The status for a failure of the file system.
const STATUS = {ENOENT: 404, ENOTDIR: 404, ENAMETOOLONG: 404, EACCES: 403, EPERM: 403, ELOOP: 403};

// A pipe opens at once and is then seen not to be a file, instead of
// waiting in one of Node's file threads for a writer that never comes; a
// link put in place of the checked name is not followed.
const ABRIR = fs.constants.O_RDONLY | fs.constants.O_NONBLOCK | fs.constants.O_NOFOLLOW;

function responder(resposta, status) {
  if (!resposta.headersSent) resposta.writeHead(status);
  resposta.end();
}

// The file that the request names, opened; or the status to answer.
async function abrir(raiz, url) {
  let nome;
  try {
    nome = decodeURIComponent(new URL(url, 'http://x').pathname);
  } catch {
    return {status: 400};  // a malformed percent-encoding
  }
  if (nome.includes('\0')) return {status: 400};
  const pedido = path.join(raiz, nome.endsWith('/') ? `${nome}index.html` : nome);
  if (!pedido.startsWith(raiz + path.sep)) return {status: 404};
  let arquivo;
  try {
    // A link inside the folder may lead outside it.
    const real = await fs.promises.realpath(pedido);
    if (!real.startsWith(raiz + path.sep)) return {status: 404};
    arquivo = await fs.promises.open(real, ABRIR);
    if (!(await arquivo.stat()).isFile()) {
      await arquivo.close();
      return {status: 404};
    }
    return {arquivo, tipo: TIPOS[path.extname(real)] ?? 'application/octet-stream'};
  } catch (erro) {
    await arquivo?.close().catch(() => {});
    return {status: STATUS[erro.code] ?? 500};
  }
}

// Serves the folder pasta; resolves to the listening http.Server.
export function servir(pasta) {
  const raiz = fs.realpathSync(path.resolve(pasta));
  const servidor = http.createServer(async (pedido, resposta) => {
    const {arquivo, tipo, status} = await abrir(raiz, pedido.url);
    if (!arquivo) {
      responder(resposta, status);
      return;
    }
    resposta.writeHead(200, {'Content-Type': tipo});
    // A read that fails midway cuts the answer short; the file is closed on
    // every way out.
    pipeline(arquivo.createReadStream(), resposta, () => {});
  });
  return new Promise((r) => servidor.listen(0, '127.0.0.1', () => r(servidor)));
}
