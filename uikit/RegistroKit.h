#pragma once
// Entrega al núcleo la ventana de progreso y el estilo común del kit.
void RegistrarKitEnNucleo();
