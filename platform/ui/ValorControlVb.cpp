#include "platform/ui/ValorControlVb.h"

#include "platform/vb/VbError.h"

#include <QCheckBox>
#include <QComboBox>

namespace ui {

namespace {

[[noreturn]] void ValorNoValido()
{
    vb::Err_Raise(380, QStringLiteral("Valor de propiedad no válido"));
}

} // namespace

int ValorCasilla(const QAbstractButton* casilla)
{
    if (const auto* c = qobject_cast<const QCheckBox*>(casilla)) {
        switch (c->checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        default: return 0;
        }
    }
    return casilla && casilla->isChecked() ? 1 : 0;
}

void EstablecerValorCasilla(QAbstractButton* casilla, int valor)
{
    if (!casilla || valor < 0 || valor > 2)
        ValorNoValido();
    if (ValorCasilla(casilla) == valor)
        return;
    if (auto* c = qobject_cast<QCheckBox*>(casilla)) {
        if (valor == 2)
            c->setTristate(true);
        c->setCheckState(valor == 1 ? Qt::Checked : valor == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    } else {
        casilla->setChecked(valor != 0);
    }
    Q_EMIT casilla->clicked(casilla->isChecked());
}

void EstablecerValorOpcion(QAbstractButton* opcion, bool valor)
{
    if (!opcion)
        ValorNoValido();
    const bool antes = opcion->isChecked();
    // En un grupo exclusivo Qt no deja desmarcar por código la opción marcada.
    const bool exclusiva = opcion->autoExclusive();
    if (!valor)
        opcion->setAutoExclusive(false);
    opcion->setChecked(valor);
    opcion->setAutoExclusive(exclusiva);
    if (valor && !antes)
        Q_EMIT opcion->clicked(true);
}

void EstablecerListIndex(QComboBox* lista, int indice)
{
    if (!lista || indice < -1 || indice >= lista->count())
        ValorNoValido();
    if (lista->currentIndex() == indice)
        return;
    lista->setCurrentIndex(indice);
    Q_EMIT lista->activated(indice);
}

} // namespace ui
