#pragma once
// Estilo común de los formularios: fuente, tamaño y número de estilo del
// usuario de Windows y la base en RX500pr.INI, siete paletas de nueve colores,
// colores de papel de los botones y el tema de las barras de comandos.
#include <QString>

class QWidget;

// Aplica el estilo del puesto al formulario y a sus controles. EstiloPlano
// (botones gráficos en colores de papel, cajas y combos planos) no se
// modifica; EstiloForzado de 0 o más reemplaza el estilo configurado, -1 usa
// el configurado. Nunca falla hacia quien llama: cada paso ignora sus errores.
// La fuente de un control no cambia si pasa de 12 puntos o si es "Marlett"
// (su letra o su propiedad dinámica "FontName", para los botones de símbolos
// que aquí se dibujan con otra letra).
void AplicarEstilo(QWidget* Formulario, bool& EstiloPlano, short EstiloForzado);

// Número de estilo del proceso: 0 al empezar; cada AplicarEstilo lo reemplaza
// por el leído y luego por el forzado.
short EstiloActual();

// Muestra el texto (sin blancos alrededor; "..." si queda vacío) en las
// ventanas cargadas "frmsplash" y "frmmdi" de la suite; con ProcesarMensajes
// atiende los eventos pendientes. Ignora sus errores.
void MuestraMensajeInicio(const QString& Texto, bool ProcesarMensajes);

class QPushButton;

// Papel de un botón: 0 común, 1 confirmar, 2 cancelar (Cancel, Default y el texto, en ese orden).
int RolBoton(const QPushButton* boton);
// Mezcla canal por canal: base + fraccion × (destino − base), redondeo a par.
long MezclaColor(long base, long destino, float fraccion);
// Luminancia (0,299 R + 0,587 G + 0,114 B, en precisión simple) por debajo de 140.
bool EsColorOscuro(long color);
// Tema de la barra de comandos para un número de estilo: 0..4 -> 1..5, otro -> 2.
short TemaBarra(short estilo);
// El control está dentro de un SSTab (hasta 15 contenedores, se detiene en el formulario).
bool EstaEnSSTab(const QWidget* control);
