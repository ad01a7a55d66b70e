#pragma once
// Constructor de textos por trozos: un búfer mayor que el contenido que crece
// de a trozos enteros de ChunkSize caracteres (8192 al crearse). Los primeros
// Length caracteres son el contenido; el resto, lugar libre (blancos tras un
// crecimiento o lo que dejó Remove).
#include <QString>
#include <QStringView>
#include <cstdint>

class cStringBuilder
{
public:
    std::int32_t Length() const { return m_length; }
    std::int32_t Capacity() const { return m_capacity; }
    std::int32_t ChunkSize() const { return m_chunkSize; }
    // Rige desde el próximo crecimiento; menor que 1: error 5 y no cambia.
    void setChunkSize(std::int32_t iChunkSize);

    // El contenido ("" con Length 0).
    QString toString() const;
    // Reemplaza el contenido; "" deja el búfer vacío (Length y Capacity 0).
    void setTheString(const QString& sThis);
    // Vacía el búfer; conserva ChunkSize.
    void Clear();

    void AppendNL(QStringView sThis);   // sThis y luego CR LF
    void Append(QStringView sThis);
    void AppendByVal(QString sThis);
    // Pone sThis después de los primeros iIndex caracteres (0 a Length; si no, error 9).
    void Insert(std::int32_t iIndex, QStringView sThis);
    void InsertByVal(std::int32_t iIndex, QString sThis);
    // Saca lLen caracteres después de los primeros iIndex (fuera del contenido: error 9).
    void Remove(std::int32_t iIndex, std::int32_t lLen);
    // Posición (desde 1) de la primera aparición dentro del contenido desde lStartIndex
    // (0 o menos: desde el principio); 0 si no está. compare: 0 binaria, 1 sin mayúsculas.
    std::int32_t Find(QString sToFind, std::int32_t lStartIndex = 0, int compare = 0) const;
    // Devuelve el lugar libre que pase de un trozo.
    void HeapMinimize();

private:
    // Agranda el búfer para n caracteres más, por trozos enteros.
    void Crecer(std::int64_t n);

    QString m_buffer;
    std::int32_t m_length = 0;
    std::int32_t m_capacity = 0;
    std::int32_t m_chunkSize = 8192;
};
