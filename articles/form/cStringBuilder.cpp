/*
 * Builds a text inside a buffer that is kept larger than its content, so that most short additions
 * need no new memory. Additions ask Crecer for room and then copy the characters straight into the
 * buffer, which is why m_capacity must match the real size of m_buffer. Only the first m_length
 * characters mean anything; reading and searching stop there.
 */
#include "articles/form/cStringBuilder.h"

#include "platform/vb/VbError.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr std::int64_t kCapacidadMaxima = std::numeric_limits<std::int32_t>::max();
constexpr int vbErrMemoria = 7;

} // namespace

void cStringBuilder::setChunkSize(std::int32_t iChunkSize)
{
    // Con un trozo de 0 o menos el crecimiento no avanzaría nunca.
    if (iChunkSize < 1)
        vb::Err_Raise(vb::vbErrLlamadaNoValida);
    m_chunkSize = iChunkSize;
}

QString cStringBuilder::toString() const
{
    if (m_length == 0)
        return {};
    return m_buffer.left(m_length);
}

void cStringBuilder::Crecer(std::int64_t n)
{
    const std::int64_t necesario = static_cast<std::int64_t>(m_length) + n;
    if (necesario <= m_capacity)
        return;
    // Rounds the shortfall up to whole chunks. With nothing allocated and chunks of 8192, one
    // character gives (1 + 8191) / 8192 = 1 chunk, and 8193 characters give 2, a capacity of
    // 16384.
    const std::int64_t trozos = (necesario - m_capacity + m_chunkSize - 1) / m_chunkSize;
    const std::int64_t nueva = m_capacity + trozos * m_chunkSize;
    if (nueva > kCapacidadMaxima)
        vb::Err_Raise(vbErrMemoria);
    try {
        // A copy is enlarged and then moved in, so if memory runs out m_buffer and m_capacity
        // still agree.
        QString buffer = m_buffer;
        buffer.resize(static_cast<qsizetype>(nueva), QLatin1Char(' '));
        m_buffer = std::move(buffer);
    } catch (const std::bad_alloc&) {
        vb::Err_Raise(vbErrMemoria);
    }
    m_capacity = static_cast<std::int32_t>(nueva);
}

void cStringBuilder::setTheString(const QString& sThis)
{
    if (sThis.isEmpty()) {
        m_buffer.clear();
        m_length = 0;
        m_capacity = 0;
        return;
    }
    const std::int64_t largo = sThis.size();
    std::int64_t capacidad = m_capacity;
    // Capacity only goes up here: a shorter text overwrites the start of the buffer and keeps the
    // room already held.
    while (capacidad < largo)
        capacidad += m_chunkSize;
    if (capacidad > kCapacidadMaxima)
        vb::Err_Raise(vbErrMemoria);
    if (capacidad != m_capacity) {
        m_buffer.resize(static_cast<qsizetype>(capacidad), QLatin1Char(' '));
        m_capacity = static_cast<std::int32_t>(capacidad);
    }
    std::memcpy(m_buffer.data(), sThis.constData(), static_cast<size_t>(largo) * sizeof(QChar));
    m_length = static_cast<std::int32_t>(largo);
}

void cStringBuilder::Clear()
{
    m_buffer.clear();
    m_length = 0;
    m_capacity = 0;
}

void cStringBuilder::AppendNL(QStringView sThis)
{
    Append(sThis);
    Append(u"\r\n");
}

void cStringBuilder::Append(QStringView sThis)
{
    if (sThis.isEmpty())
        return;
    Crecer(sThis.size());
    std::memcpy(m_buffer.data() + m_length, sThis.data(), static_cast<size_t>(sThis.size()) * sizeof(QChar));
    m_length += static_cast<std::int32_t>(sThis.size());
}

void cStringBuilder::AppendByVal(QString sThis)
{
    Append(sThis);
}

void cStringBuilder::Insert(std::int32_t iIndex, QStringView sThis)
{
    if (iIndex < 0 || iIndex > m_length)
        vb::Err_Raise(vb::vbErrSubindice);
    if (sThis.isEmpty())
        return;
    // El texto puede ser parte del propio búfer: se copia antes de moverlo.
    const QString copia = sThis.toString();
    const std::int32_t n = static_cast<std::int32_t>(copia.size());
    Crecer(n);
    // The pointer is taken after Crecer, because growing can replace the buffer.
    QChar* d = m_buffer.data();
    // The tail moves first, with memmove because the ranges can overlap. Inserting "XY" at 1 in
    // "abcd" shifts "bcd" to position 3 and gives "aXYbcd".
    std::memmove(d + iIndex + n, d + iIndex, static_cast<size_t>(m_length - iIndex) * sizeof(QChar));
    std::memcpy(d + iIndex, copia.constData(), static_cast<size_t>(n) * sizeof(QChar));
    m_length += n;
}

void cStringBuilder::InsertByVal(std::int32_t iIndex, QString sThis)
{
    Insert(iIndex, sThis);
}

void cStringBuilder::Remove(std::int32_t iIndex, std::int32_t lLen)
{
    // The sum is done in 64 bits so that a large index plus a large length cannot overflow and
    // pass the check.
    if (iIndex < 0 || lLen < 0 || static_cast<std::int64_t>(iIndex) + lLen > m_length)
        vb::Err_Raise(vb::vbErrSubindice);
    if (lLen == 0)
        return;
    QChar* d = m_buffer.data();
    // Removing 2 characters at 1 from "abcdef" moves "def" to position 1 and leaves "adef";
    // capacity does not change.
    std::memmove(d + iIndex, d + iIndex + lLen, static_cast<size_t>(m_length - iIndex - lLen) * sizeof(QChar));
    m_length -= lLen;
}

std::int32_t cStringBuilder::Find(QString sToFind, std::int32_t lStartIndex, int compare) const
{
    const std::int32_t inicio = lStartIndex <= 0 ? 1 : lStartIndex;
    if (inicio > m_length)
        return 0;
    if (sToFind.isEmpty())
        return inicio;
    const QStringView contenido = QStringView(m_buffer).first(m_length);
    // indexOf counts from 0 and the callers from 1. Searching "abc" from 2 in "abcabc" starts at
    // index 1, finds index 3 and returns 4.
    const qsizetype p = contenido.indexOf(sToFind, inicio - 1, compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return p < 0 ? 0 : static_cast<std::int32_t>(p + 1);
}

void cStringBuilder::HeapMinimize()
{
    if (m_capacity - m_length <= m_chunkSize)
        return;
    std::int32_t capacidad = m_capacity;
    // With 100 characters, a capacity of 24576 and chunks of 8192, this stops at 8192. A chunk is
    // taken off only while more than one is free, so the content is never cut.
    while (capacidad - m_length > m_chunkSize)
        capacidad -= m_chunkSize;
    m_buffer.truncate(capacidad);
    m_capacity = capacidad;
}
