; PASSO.COM: the DOS half of a step run. The step listing calls it before
; each program line, as "@Y:\PASSO.COM 12 7 %1 %2 ... %9": it tells the
; workbench that line 12 is about to run (at its step build's stop 7), with
; the arguments as DOS sees them
; there and the return code the last program left (the ERRORLEVEL of the
; last CHOICE), then waits until the workbench lets it go, and ends with that
; same return code, so that the IF ERRORLEVEL after it decides as without it.
;
; It shows nothing and never reads the keyboard: the keys typed while it
; waits stay in the BIOS buffer for the program's next CHOICE or PAUSE.
;
; The two files are on the drive the workbench mounts as Y, apart from drive
; C, so that the program's DIR and EXISTE see what a plain run sees:
;   Y:\PASSOS.LOG  one record of REGISTRO bytes per stop, appended: 'P', the
;                  return code, then the 128 bytes of the command tail (its
;                  length first) at 80h of the PSP
;   Y:\SIGA.BIN    a 32-bit count the workbench writes: stop number n (from
;                  1, its record's place in the log) goes on once it is >= n
; "PASSO.COM -", at the DOS's start just after the line that mounts drive Y,
; only takes back the two line breaks of those two lines (see below).
;
; A "+" before the number says that ECHO is on there: DOS's shell then ends
; this line, as every line it reads with ECHO on, with a line break, which a
; plain run does not have; the cursor goes one row up first, so that the
; break brings it back where it was.
;
; While it waits it asks the BIOS to wait 4 ms between two reads (INT 15h
; function 86h), in which DOSBox idles the emulated CPU: a step stays a few
; milliseconds from the key, and the wait costs little of the host's CPU.
; Assembled by nasm -f bin; 8086 only.
cpu 8086
org 100h

REGISTRO equ 130

inicio:
  mov ah, 4Dh                   ; the return code of the last program
  int 21h
  mov [codigo], al
  mov byte [registro], 'P'
  mov [registro+1], al
  mov si, 80h
  mov di, registro+2
  mov cx, 128
  cld
  rep movsb

  mov si, 81h                   ; "+": ECHO is on
.branco:
  lodsb
  cmp al, ' '
  je .branco
  cmp al, '-'
  je .inicio
  cmp al, '+'
  jne .registrar
  call subir
  jmp .registrar
.inicio:
  ; "-": the line that mounted drive Y and this one, at the DOS's start,
  ; each leave a line break: two rows up, and nothing else
  call subir
  call subir
  jmp sair

.registrar:
  mov ax, 3D01h                 ; the log, opened for writing or created
  mov dx, nome_log
  int 21h
  jnc .aberto
  mov ah, 3Ch
  xor cx, cx
  mov dx, nome_log
  int 21h
  jc sair
.aberto:
  mov bx, ax
  mov ax, 4202h                 ; to its end: DX:AX is its size
  xor cx, cx
  xor dx, dx
  int 21h
  ; this stop's number: size / REGISTRO + 1, in 32 bits
  mov cx, REGISTRO
  push ax
  mov ax, dx
  xor dx, dx
  div cx
  mov [vez+2], ax
  pop ax
  div cx
  add ax, 1
  adc word [vez+2], 0
  mov [vez], ax
  mov ah, 40h
  mov cx, REGISTRO
  mov dx, registro
  int 21h
  mov ah, 3Eh                   ; closed: DOSBox hands the record to the host
  int 21h

.esperar:
  mov ax, 3D00h
  mov dx, nome_siga
  int 21h
  jc .dormir
  mov bx, ax
  mov ah, 3Fh
  mov cx, 4
  mov dx, siga
  int 21h
  mov ah, 3Eh
  int 21h
  mov ax, [siga+2]
  cmp ax, [vez+2]
  ja sair
  jb .dormir
  mov ax, [siga]
  cmp ax, [vez]
  jae sair
.dormir:
  mov ah, 86h                   ; wait CX:DX microseconds
  xor cx, cx
  mov dx, 4000
  int 15h
  jmp .esperar

sair:
  mov ah, 4Ch
  mov al, [codigo]
  int 21h

; The cursor one row up, unless it is on the top row.
subir:
  push ds
  mov ax, 40h
  mov ds, ax
  mov bh, [62h]                 ; the page shown
  pop ds
  mov ah, 03h
  int 10h
  or dh, dh
  jz .fim
  dec dh
  mov ah, 02h
  int 10h
.fim:
  ret

nome_log db 'Y:\PASSOS.LOG', 0
nome_siga db 'Y:\SIGA.BIN', 0
codigo db 0
vez dw 0, 0
siga dw 0, 0
registro:                       ; REGISTRO bytes, past the end of the file
