#pragma once
// Zona horaria del proceso cambiada mientras vive el objeto (TZ y tzset), para probar que una
// fecha sin zona no cambia en un equipo con cambio de hora. Las zonas van en la forma POSIX,
// que no necesita la base de zonas del sistema.
#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace prueba {

// Sin cambio de hora; España (de 02:00 a 03:00 el último domingo de marzo, de 03:00 a 02:00 el
// de octubre); y una zona que adelanta a medianoche el primer domingo de noviembre (no hay
// 00:00 el 04/11/2018).
inline const char* const kZonasConYSinCambioDeHora[] = {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3",
                                                        "<-03>3<-02>,M11.1.0/0,M2.3.0/0"};

class ZonaHoraria
{
public:
    explicit ZonaHoraria(const char* zona) : m_habia(qEnvironmentVariableIsSet("TZ")), m_antes(qgetenv("TZ"))
    {
        qputenv("TZ", zona);
        tzset();
    }
    ~ZonaHoraria()
    {
        if (m_habia)
            qputenv("TZ", m_antes);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZonaHoraria(const ZonaHoraria&) = delete;
    ZonaHoraria& operator=(const ZonaHoraria&) = delete;

private:
    bool m_habia;
    QByteArray m_antes;
};

} // namespace prueba
