// The built page over HTTP on 127.0.0.1, as a static host serves it: for the
// browser tests, the benchmarks and the README's picture, which each start
// one on a free port.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TIPOS = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
};

// Serves the folder pasta; resolves to the listening http.Server.
export function servir(pasta) {
  const raiz = path.resolve(pasta);
  const servidor = http.createServer((pedido, resposta) => {
    const nome = decodeURIComponent(new URL(pedido.url, 'http://x').pathname);
    const arquivo = path.join(raiz, nome.endsWith('/') ? `${nome}index.html` : nome);
    // Nothing outside the folder, and no folder itself.
    if (!arquivo.startsWith(raiz + path.sep) || !fs.existsSync(arquivo) ||
        fs.statSync(arquivo).isDirectory()) {
      resposta.writeHead(404).end();
      return;
    }
    resposta.writeHead(200, {'Content-Type': TIPOS[path.extname(arquivo)] ?? 'application/octet-stream'});
    fs.createReadStream(arquivo).pipe(resposta);
  });
  return new Promise((r) => servidor.listen(0, '127.0.0.1', () => r(servidor)));
}
