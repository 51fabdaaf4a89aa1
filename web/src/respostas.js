// The keys DOS waits for, as buttons under its screen: on a phone the screen
// is a picture that no on-screen keyboard types into, so a program's ESCOLHA
// or OPÇÕES could not be answered, nor a PAUSA go on. While DOS waits, the
// core reads the command line it waits on (a CHOICE's keys, or a PAUSE's any
// key) and the row offers exactly those keys; a press types the key in DOS
// as the keyboard would.

const $ = (id) => document.getElementById(id);

// dos: the page's Dos; tradutor(): the core's Tradutor, or null before it.
export function responderaodos(dos, tradutor) {
  const linha = $('teclas-dos');
  const botoes = $('teclas-dos-botoes');
  let mostradas = null;

  const tecla = (rotulo, valor, nome) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = rotulo;
    b.setAttribute('aria-label', nome);
    b.addEventListener('click', () => {
      dos.digitar(valor);
      // The row goes once DOS takes the key: the focus waits on its screen.
      $('tela').focus({preventScroll: true});
    });
    return b;
  };

  const mostrar = () => {
    const espera = dos.estado === 'esperando' && tradutor()
      ? tradutor().espera(dos.linhadaespera) : {espera: 'nenhuma', teclas: ''};
    const chave = `${espera.espera}:${espera.teclas}`;
    if (chave === mostradas) return;
    mostradas = chave;
    linha.hidden = espera.espera === 'nenhuma';
    botoes.replaceChildren(...(espera.espera === 'tecla'
      ? [tecla('Enter', 'Enter', 'Enter: continuar')]
      : [...espera.teclas].map((t) => tecla(t, t, `Tecla ${t}`))));
  };
  dos.aomudar = mostrar;
  mostrar();
}
