#include "platform/ado/Field.h"

#include "platform/ado/ErroresAdo.h"
#include "platform/ado/RecordsetInterno.h"

namespace ado {

namespace {

const ColumnaResultado& Columna(const DatosRecordset* d, int indice)
{
    d->ExigirAbierto();
    return d->resultado.columnas[size_t(indice)];
}

} // namespace

QString Field::Name() const { return Columna(m_d, m_indice).nombre; }

vb::Variant Field::Value() const
{
    m_d->ExigirAbierto();
    return m_d->ValorCampo(m_indice);
}

void Field::Value(const vb::Variant& valor)
{
    m_d->ExigirAbierto();
    m_d->AsignarCampo(m_indice, valor);
}

bool Field::TextoUtf8(QByteArrayView& bytes) const
{
    m_d->ExigirAbierto();
    if (m_d->modoEdicion != adEditNone)
        return false;
    m_d->ExigirFilaActual();
    return m_d->resultado.almacen && m_d->resultado.almacen->TextoUtf8(m_d->posicion, m_indice, bytes);
}

vb::Variant Field::OriginalValue() const
{
    m_d->ExigirAbierto();
    if (m_d->modoEdicion == adEditAdd)
        return vb::Variant::Null();
    m_d->ExigirFilaActual();
    return m_d->resultado.Valor(m_d->posicion, m_indice);
}

DataTypeEnum Field::Type() const { return Columna(m_d, m_indice).tipo; }
long Field::DefinedSize() const { return Columna(m_d, m_indice).tamanoDefinido; }
int Field::Precision() const { return Columna(m_d, m_indice).precision; }
int Field::NumericScale() const { return Columna(m_d, m_indice).escala; }
long Field::Attributes() const { return Columna(m_d, m_indice).atributos; }

long Field::ActualSize() const
{
    const vb::Variant v = Value();
    switch (v.type()) {
    case vb::vbNull:
    case vb::vbEmpty:
        return -1;
    case vb::vbString:
        return long(v.toString().size());
    case vb::vbBoolean:
    case vb::vbInteger:
        return 2;
    case vb::vbByte:
        return 1;
    case vb::vbLong:
    case vb::vbSingle:
        return 4;
    case vb::vbDecimal:
        return 16;
    default:
        return 8;
    }
}

long Fields::Count() const
{
    if (!m_d || m_d->estado == adStateClosed)
        return 0;
    return long(m_d->campos.size());
}

Field& Fields::Item(long indice)
{
    if (!m_d || m_d->estado == adStateClosed)
        LanzarErrorAdo(adErrObjectClosed, "ADODB.Fields");
    if (indice < 0 || indice >= long(m_d->campos.size()))
        LanzarErrorAdo(adErrItemNotFound, "ADODB.Fields");
    return m_d->campos[size_t(indice)];
}

Field& Fields::PorNombre(QAnyStringView nombre)
{
    if (!m_d || m_d->estado == adStateClosed)
        LanzarErrorAdo(adErrObjectClosed, "ADODB.Fields");
    const int indice = BuscarVista(nombre);
    if (indice < 0)
        LanzarErrorAdo(adErrItemNotFound, "ADODB.Fields");
    return m_d->campos[size_t(indice)];
}

int Fields::BuscarVista(QAnyStringView nombre) const
{
    if (!m_d)
        return -1;
    const auto& columnas = m_d->resultado.columnas;
    for (size_t i = 0; i < columnas.size(); ++i)
        if (QAnyStringView::compare(columnas[i].nombre, nombre, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

namespace {
std::vector<Field>& SinCampos()
{
    static std::vector<Field> vacio;
    return vacio;
}
} // namespace

std::vector<Field>::iterator Fields::begin() { return m_d ? m_d->campos.begin() : SinCampos().begin(); }

std::vector<Field>::iterator Fields::end() { return m_d ? m_d->campos.end() : SinCampos().end(); }

} // namespace ado
