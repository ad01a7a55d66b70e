#pragma once
// Últimos valores de los controles de un formulario, y su posición y tamaño, en
// TA_CONFIG_FORM, por formulario y usuario de la aplicación.
//
// Los controles se reconocen por su tipo VB (ui::TipoVb). Una grilla de datos
// "CVDBGRID" lleva las propiedades dinámicas "PageSize" y "CamposSel" y una
// grilla hija ui::MSHFlexGrid llamada "MsFlexGrid". De una ui::ListView se guardan el
// ancho y la posición de cada encabezado; vuelven sólo los anchos, buscados por el
// texto del encabezado, y no en una lista con casillas.
#include <QString>

class QWidget;

// Reemplaza las filas guardadas del formulario (o sólo las del control
// OnlyObjectName) por los valores actuales. Con OtrosParametros vacío también
// guarda la posición y el tamaño; si contiene "@", las filas valen para todos
// los usuarios.
void GrabaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros = {},
                           const QString& OnlyObjectName = {}, bool GrabarListas = false);
// Devuelve a los controles los valores guardados, con sus propios avisos (una
// casilla que cambia levanta su click).
void RecuperaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros = {},
                              const QString& OnlyObjectName = {});

// Posición y tamaño de un formulario en twips.
struct GeometriaTwips
{
    double Top = 0;
    double Left = 0;
    double Width = 0;
    double Height = 0;
};
// Los límites de la pantalla (en twips) que la recuperación aplica.
GeometriaTwips LimitarGeometria(GeometriaTwips g, double anchoPantalla, double altoPantalla);
