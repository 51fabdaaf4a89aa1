; CAPTURA.COM: the DOS half of the grader's screen capture.
;
; DOSBox writes what a batch file shows (ECHO, TYPE, the prompts of CHOICE and
; PAUSE) straight from its C++ shell into the text screen, without calling
; INT 10h through the vector and without running the emulated CPU at all
; between two lines: a resident hook never sees the text, and a timer never
; ticks while a batch runs. What does run the CPU is every key read (INT 16h,
; through the vector) and every CLS (INT 10h function 0, through the vector).
; So this program makes the screen tall (204 rows, all the text memory at
; B800h, where DOSBox's teletype goes on writing below row 25 instead of
; scrolling) and, at each key read, at each mode set and at the end, writes
; the rows shown since the last time to the log and moves the cursor's row to
; the top. Nothing the batch showed is lost unless more than 203 lines come
; between two such points (the host then says that the start may be lost),
; and a run killed at its time limit still has its last rows in the text
; memory, which the host reads there, found by the signature below them.
;
; It takes the keys of the case from Y:\TECLAS.BIN (words: scan code and
; character, as INT 16h gives them), hands them out in order, and when a key
; is asked for and none is left it logs that and halts, for the host to end
; DOSBox at once.
;
; It is run twice, around the batch file, which DOSBox's own shell runs by
; CALL as it runs any other line of its start: the first time it stays
; resident with its hooks; the second time it finds that copy by its
; signature and has it log the end and take its hooks away. (A batch file
; run through COMMAND /C stops at the end of the first one it CALLs.)
;
; Log records (created as Y:\TELA.LOG, which the host moves away before the
; command starts, unless Y:\NOLUGAR is there), flushed to the host after each one by a seek:
;   'H' col row, then rows 0..row of the text memory (160 bytes each)
;   'C'        the screen was cleared (a video mode was set)
;   'W'        a key was asked for and the case gives no more
;   'F' code   the command ended; code is its return code
; Assembled by nasm -f bin; 8086 only.
cpu 8086
org 100h

LINHAS equ 204                  ; rows of the tall screen: 204 * 160 <= 32 KiB

inicio:
  mov sp, pilha_fim
  ; a copy already resident: this is the end of the batch file
  mov ax, 3516h
  int 21h
  mov si, assinatura
  mov di, si
  mov cx, 16
  cld
  repe cmpsb
  jne .instalar
  mov ah, 4Dh
  int 21h
  mov ah, FIM_DO_LOTE
  int 16h
  jmp sair
.instalar:
  mov [psp], cs

  ; the keys
  mov ax, 3D00h
  mov dx, nome_teclas
  int 21h
  jc .semteclas
  mov bx, ax
  mov ah, 3Fh
  mov cx, MAXTECLAS * 2
  mov dx, teclas
  int 21h
  jc .fechar
  shr ax, 1
  mov [nteclas], ax
.fechar:
  mov ah, 3Eh
  int 21h
.semteclas:
  mov ah, 3Ch
  xor cx, cx
  mov dx, nome_log
  int 21h
  jc sair
  mov [log], ax

  ; The host takes the log out of drive Y as soon as it exists, to a folder
  ; DOS cannot name; only this handle reaches it then. The command starts
  ; after that, so that nothing it does can write, overwrite or delete what
  ; the host reads. A host that cannot move it (the page, where a student
  ; checks a program of their own) puts Y:\NOLUGAR beside the keys and
  ; reads the log where it is.
  mov ax, 3D00h
  mov dx, nome_nolugar
  int 21h
  jc .guardado
  mov bx, ax
  mov ah, 3Eh
  int 21h
  jmp .fora
.guardado:
  mov ax, 3D00h
  mov dx, nome_log
  int 21h
  jc .fora
  mov bx, ax
  mov ah, 3Eh
  int 21h
  jmp .guardado
.fora:

  mov ax, 3510h
  int 21h
  mov [velho10], bx
  mov [velho10+2], es
  mov ax, 3516h
  int 21h
  mov [velho16], bx
  mov [velho16+2], es
  mov ax, 2510h
  mov dx, int10
  int 21h
  mov ax, 2516h
  mov dx, int16
  int 21h
  call alta
  mov dx, (residente - inicio + 100h + 15) / 16
  mov ax, 3100h
  int 21h
sair:
  mov ax, 4C00h
  int 21h

; The end of the batch file, in the resident copy, AL its return code: logs
; the rows left and the end, gives the vectors back and closes the log.
terminar:
  push ax
  push bx
  push dx
  push ds
  call colher
  push cs
  pop ds
  mov [reg_fim+1], al
  mov cx, 2
  mov dx, reg_fim
  call gravar
  push ds
  lds dx, [velho10]
  mov ax, 2510h
  int 21h
  pop ds
  push ds
  lds dx, [velho16]
  mov ax, 2516h
  int 21h
  pop ds
  mov ah, 51h
  int 21h
  push bx
  mov bx, [psp]
  mov ah, 50h
  int 21h
  mov ah, 3Eh
  mov bx, [log]
  int 21h
  pop bx
  mov ah, 50h
  int 21h
  pop ds
  pop dx
  pop bx
  pop ax
  iret

; The tall screen, empty, with the signature below it and the cursor home.
alta:
  push ax
  push bx
  push cx
  push dx
  push si
  push di
  push ds
  push es
  mov ax, 40h
  mov es, ax
  mov byte [es:84h], LINHAS - 1
  mov ax, 0B800h
  mov es, ax
  xor di, di
  mov cx, LINHAS * 80
  mov ax, 0720h
  cld
  rep stosw
  push cs
  pop ds
  mov si, assinatura
  mov cx, 16
.letra:
  lodsb
  mov ah, 07h
  stosw
  loop .letra
  mov ah, 2
  xor bh, bh
  xor dx, dx
  pushf
  call far [cs:velho10]
  pop es
  pop ds
  pop di
  pop si
  pop dx
  pop cx
  pop bx
  pop ax
  ret

; Writes CX bytes at DS:DX to the log as our own process, then seeks, which
; makes DOSBox hand them to the host.
gravar:
  push ax
  push bx
  push cx
  push dx
  mov ah, 51h
  int 21h
  mov [cs:psp_antes], bx
  mov bx, [cs:psp]
  mov ah, 50h
  int 21h
  mov ah, 40h
  mov bx, [cs:log]
  int 21h
  mov ax, 4201h
  mov bx, [cs:log]
  xor cx, cx
  xor dx, dx
  int 21h
  mov bx, [cs:psp_antes]
  mov ah, 50h
  int 21h
  pop dx
  pop cx
  pop bx
  pop ax
  ret

; Logs the rows up to the cursor's, then moves the cursor's row to the top
; and blanks the others.
colher:
  push ax
  push bx
  push cx
  push dx
  push si
  push di
  push ds
  push es
  push cs
  pop ds
  mov ax, 40h
  mov es, ax
  mov ax, [es:50h]              ; column, row of page 0
  mov [reg_h+1], ax
  mov cx, 3
  mov dx, reg_h
  call gravar
  mov al, [reg_h+2]
  xor ah, ah
  mov bx, 160
  mul bx
  mov si, ax                    ; the cursor's row
  add ax, 160
  mov cx, ax
  mov ax, 0B800h
  mov ds, ax
  xor dx, dx
  call gravar
  mov es, ax
  xor di, di
  mov cx, 80
  cld
  rep movsw
  mov cx, (LINHAS - 1) * 80
  mov ax, 0720h
  rep stosw
  push cs
  pop ds
  mov ah, 2
  xor bh, bh
  xor dh, dh
  mov dl, [reg_h+1]
  pushf
  call far [velho10]
  pop es
  pop ds
  pop di
  pop si
  pop dx
  pop cx
  pop bx
  pop ax
  ret

; Logs the one-byte record AL.
registrar:
  push cx
  push dx
  push ds
  push cs
  pop ds
  mov [reg1], al
  mov cx, 1
  mov dx, reg1
  call gravar
  pop ds
  pop dx
  pop cx
  ret

int10:
  or ah, ah
  jz .modo
  jmp far [cs:velho10]
.modo:
  call colher
  push ax
  mov al, 'C'
  call registrar
  pop ax
  pushf
  call far [cs:velho10]
  push ax
  and al, 7Fh
  cmp al, 3
  ja .fim
  call alta
.fim:
  pop ax
  iret

int16:
  cmp ah, FIM_DO_LOTE
  je terminar
  cmp ah, 0
  je .ler
  cmp ah, 10h
  je .ler
  cmp ah, 1
  je .ver
  cmp ah, 11h
  je .ver
  jmp far [cs:velho16]
.ler:
  call colher
  push bx
  mov bx, [cs:proxima]
  cmp bx, [cs:nteclas]
  jae .acabou
  inc word [cs:proxima]
  shl bx, 1
  mov ax, [cs:teclas+bx]
  pop bx
  iret
.acabou:
  pop bx
  mov al, 'W'
  call registrar
.parado:
  sti
  hlt
  jmp .parado
.ver:
  push bp
  mov bp, sp
  push bx
  mov bx, [cs:proxima]
  cmp bx, [cs:nteclas]
  jae .nenhuma
  shl bx, 1
  mov ax, [cs:teclas+bx]
  and word [bp+6], 0FFBFh       ; ZF clear: a key is there
  pop bx
  pop bp
  iret
.nenhuma:
  or word [bp+6], 40h
  pop bx
  pop bp
  iret

MAXTECLAS equ 256
FIM_DO_LOTE equ 0EEh            ; our own INT 16h function: the batch file ended
assinatura: db 'Lumivara:tela:01'
psp: dw 0
psp_antes: dw 0
log: dw 0
velho10: dd 0
velho16: dd 0
nteclas: dw 0
proxima: dw 0
reg_h: db 'H', 0, 0
reg1: db 0
reg_fim: db 'F', 0
nome_teclas: db 'Y:\TECLAS.BIN', 0
nome_log: db 'Y:\TELA.LOG', 0
nome_nolugar: db 'Y:\NOLUGAR', 0
teclas: times MAXTECLAS * 2 db 0
residente:
; Only for the start; not kept resident.
pilha: times 512 db 0
pilha_fim:
fim:
