// The batch line DOS reads, in the characters of the batch file. The
// emulator reports each command line it reads as text decoded from UTF-8,
// so the bytes of an accented letter (Windows-1252, or code page 850 with
// the accents for DOS) come as U+FFFD, and a CHOICE over "ÇÃ" would offer
// "?" as its keys. Such a line is found again among the lines of the batch
// file the machine runs, by decoding each the same way, and read in the
// batch file's code page. Two lines that decode alike (CHOICE /C:ÇÃ and
// CHOICE /C:ÃÇ) are told apart by DOS's place: the one found is the first
// after the last one found, as DOS reads a batch file from top to bottom.

// Code page 850's characters for the bytes 80 to FF.
const ALTOS_850 =
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐' +
  '└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀ÓßÔÒõÕµþÞÚÛÙýÝ¯´\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0';

const utf8 = new TextDecoder('utf-8');
const cp1252 = new TextDecoder('windows-1252');

const de850 = (bytes) => Array.from(bytes, (b) => (b < 0x80 ? String.fromCharCode(b) : ALTOS_850[b - 0x80])).join('');

export class LinhasDoLote {
  // lote: the batch file's bytes, lines ended by CR LF; dos850: in code
  // page 850, else Windows-1252.
  constructor(lote, dos850) {
    this.lote = lote;
    this.dos850 = dos850;
    this.linhas = null;  // [{bytes, lida}], made on the first line that needs it
    this.lugar = -1;
  }

  // linha as the batch file writes it: the line itself when the emulator's
  // text lost nothing, else the batch file's line that reads as it.
  ler(linha) {
    if (!linha.includes('\uFFFD')) return linha;
    this.linhas ??= this.separar();
    const n = this.linhas.length;
    for (let k = 1; k <= n; ++k) {
      const i = (this.lugar + k) % n;
      const {bytes, lida} = this.linhas[i];
      if (lida !== linha && lida.trim() !== linha.trim()) continue;
      this.lugar = i;
      return this.dos850 ? de850(bytes) : cp1252.decode(bytes);
    }
    return linha;
  }

  separar() {
    const linhas = [];
    let inicio = 0;
    for (let i = 0; i <= this.lote.length; ++i) {
      if (i < this.lote.length && this.lote[i] !== 0x0A) continue;
      const fim = i > inicio && this.lote[i - 1] === 0x0D ? i - 1 : i;
      const bytes = this.lote.subarray(inicio, fim);
      linhas.push({bytes, lida: utf8.decode(bytes)});
      inicio = i + 1;
    }
    return linhas;
  }
}
