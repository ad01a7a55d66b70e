#pragma once
// Field y Fields de un Recordset: las columnas de la fila actual.
#include "platform/ado/Constantes.h"
#include "platform/vb/Variant.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace ado {

struct DatosRecordset;

class Field
{
public:
    Field(DatosRecordset* datos, int indice) : m_d(datos), m_indice(indice) {}
    Field(const Field&) = default;
    Field& operator=(const Field&) = delete;

    QString Name() const;
    // Valor en la fila actual (con los cambios en curso). Sin fila actual: error 3021.
    vb::Variant Value() const;
    // Asigna el valor en la fila actual; empieza la edición si no estaba en curso.
    // Recordset de solo lectura: 3251; valor que no es del tipo de la columna: 3421.
    void Value(const vb::Variant& valor);
    Field& operator=(const vb::Variant& valor)
    {
        Value(valor);
        return *this;
    }
    // El valor de la fila actual cuando es un texto guardado en UTF-8 por el proveedor: sus
    // bytes (valen mientras el recordset siga abierto), con Value() == QString::fromUtf8(bytes).
    // false si no es ese caso (otro tipo, Null, una edición en curso): entonces, Value().
    bool TextoUtf8(QByteArrayView& bytes) const;
    // El valor como se leyó (sin los cambios en curso).
    vb::Variant OriginalValue() const;

    DataTypeEnum Type() const;
    long DefinedSize() const;
    int Precision() const;
    int NumericScale() const;
    // Largo del valor actual (caracteres de un texto, bytes de un número); Null: -1.
    long ActualSize() const;
    long Attributes() const;

    int Indice() const { return m_indice; }

private:
    DatosRecordset* m_d;
    int m_indice;
};

class Fields
{
public:
    explicit Fields(DatosRecordset* datos = nullptr) : m_d(datos) {}

    long Count() const;
    // Por posición (desde 0) o por nombre sin distinguir mayúsculas; si no existe: error 3265.
    Field& Item(long indice);
    Field& Item(const QString& nombre) { return PorNombre(nombre); }
    Field& operator[](long indice) { return Item(indice); }
    Field& operator[](int indice) { return Item(long(indice)); }
    Field& operator[](const QString& nombre) { return PorNombre(nombre); }
    Field& operator[](const char* nombre) { return PorNombre(QUtf8StringView(nombre)); }
    Field& operator()(long indice) { return Item(indice); }
    Field& operator()(const QString& nombre) { return PorNombre(nombre); }
    Field& operator()(const char* nombre) { return PorNombre(QUtf8StringView(nombre)); }
    // Índice del campo con ese nombre (sin distinguir mayúsculas), -1 si no existe.
    int Buscar(const QString& nombre) const { return BuscarVista(nombre); }

    std::vector<Field>::iterator begin();
    std::vector<Field>::iterator end();

    void FijarDatos(DatosRecordset* datos) { m_d = datos; }

private:
    // El nombre se compara tal como llega (un literal no se convierte a QString en cada fila).
    Field& PorNombre(QAnyStringView nombre);
    int BuscarVista(QAnyStringView nombre) const;

    DatosRecordset* m_d;
};

} // namespace ado
