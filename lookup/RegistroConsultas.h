#pragma once
// Entrega al núcleo el objeto de consultas del proceso (gClsCons) para el arranque.
void RegistrarConsultasEnNucleo();
