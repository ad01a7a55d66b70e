// cStringBuilder: una secuencia de operaciones sacada de la entrada, comparada con un
// modelo (un QString). El contenido coincide siempre, 0 <= Length <= Capacity, la
// capacidad crece por trozos y una operación fuera de rango (error 9) no cambia nada.
#include "Comun.h"
#include "articles/form/cStringBuilder.h"

namespace {

// Turns the fuzzer input into operations and arguments for a builder and a QString model, which
// are compared as the sequence advances. Reads past the end yield 0, so an operation cut short
// still gets defined arguments, and since each round consumes at least one byte the main loop
// ends.
struct Lector
{
    const uint8_t* p;
    const uint8_t* fin;
    bool Vacio() const { return p >= fin; }
    uint8_t Byte() { return p < fin ? *p++ : 0; }
    // Entero pequeño, a veces negativo o fuera de rango.
    std::int32_t Entero(std::int32_t tope)
    {
        const uint8_t b = Byte();
        // The result runs from -4 to tope + 3, capped at 251 because it comes from one byte. With
        // tope 10 the modulus is 18, so byte 255 gives 3 - 4 = -1.
        return static_cast<std::int32_t>(b % (tope + 8)) - 4;
    }
    QString Texto()
    {
        const int n = Byte() % 40;
        QString t;
        // Each character takes two bytes, one for case and one for the letter. Only a-c and A-C
        // appear, which makes Find hit often and makes case matter.
        for (int i = 0; i < n && !Vacio(); ++i)
            t += QChar(static_cast<char16_t>(Byte() % 4 ? 'a' + Byte() % 3 : 'A' + Byte() % 3));
        return t;
    }
};

void Comparar(const cStringBuilder& sb, const QString& modelo, const char* operacion)
{
    if (sb.toString() != modelo || sb.Length() != modelo.size())
        fuzz::Falla(operacion, fuzz::Escapado(sb.toString()) + " / " + fuzz::Escapado(modelo));
    if (sb.Length() < 0 || sb.Length() > sb.Capacity())
        fuzz::Falla("Length fuera de 0..Capacity");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    Lector l{datos, datos + largo};
    cStringBuilder sb;
    QString modelo;
    while (!l.Vacio()) {
        const uint8_t op = l.Byte() % 10;
        // Taken before the operation, so the checks below can tell growth or an unwanted change
        // from the earlier state.
        const std::int32_t capacidad = sb.Capacity();
        const std::int32_t trozo = sb.ChunkSize();
        switch (op) {
        case 0: {
            const QString t = l.Texto();
            sb.Append(t);
            modelo += t;
            if (sb.Capacity() != capacidad && (sb.Capacity() - capacidad) % trozo != 0)
                fuzz::Falla("crecimiento que no es de trozos enteros");
            // Dropping one chunk must leave too little room. From capacity 16 with chunk 16,
            // length 17 allows 32 (16 < 17) but not 48 (32 >= 17).
            if (sb.Capacity() != capacidad && sb.Capacity() - trozo >= modelo.size())
                fuzz::Falla("creció más trozos de los necesarios");
            Comparar(sb, modelo, "Append");
            break;
        }
        case 1: {
            const QString t = l.Texto();
            sb.AppendNL(t);
            modelo += t + QStringLiteral("\r\n");
            Comparar(sb, modelo, "AppendNL");
            break;
        }
        case 2: {
            const std::int32_t i = l.Entero(sb.Length());
            const QString t = l.Texto();
            try {
                sb.Insert(i, t);
                // An index equal to the length is valid and appends. The model changes only after
                // the builder accepts, so the comparison after a rejection proves the content
                // stayed intact.
                if (i < 0 || i > modelo.size())
                    fuzz::Falla("Insert fuera de rango aceptado");
                modelo.insert(i, t);
            } catch (const vb::VbError& e) {
                if (e.Number() != 9 || (i >= 0 && i <= modelo.size()) || sb.Capacity() != capacidad)
                    fuzz::Falla("Insert rechazado sin motivo o con cambios");
            }
            Comparar(sb, modelo, "Insert");
            break;
        }
        case 3: {
            const std::int32_t i = l.Entero(sb.Length());
            const std::int32_t n = l.Entero(sb.Length());
            try {
                sb.Remove(i, n);
                // Both values come from single bytes, so i + n cannot overflow. Removing zero
                // characters at the very end is valid.
                if (i < 0 || n < 0 || i + n > modelo.size())
                    fuzz::Falla("Remove fuera de rango aceptado");
                modelo.remove(i, n);
                if (sb.Capacity() != capacidad)
                    fuzz::Falla("Remove cambió Capacity");
            } catch (const vb::VbError& e) {
                if (e.Number() != 9 || (i >= 0 && n >= 0 && i + n <= modelo.size()))
                    fuzz::Falla("Remove rechazado sin motivo");
            }
            Comparar(sb, modelo, "Remove");
            break;
        }
        case 4: {
            const QString t = l.Texto();
            const std::int32_t inicio = l.Entero(sb.Length());
            const int modo = l.Byte() % 2;
            const std::int32_t p = sb.Find(t, inicio, modo);
            // Find positions are 1-based, and zero or negative starts mean the beginning.
            const qsizetype desde = inicio <= 0 ? 0 : inicio - 1;
            std::int32_t esperado = 0;
            // A start past the end expects 0, even for empty text; otherwise empty text matches at
            // its start. In "abcab", "ab" from 2 searches from offset 1, hits offset 3 and expects
            // 4. A miss is -1 + 1 = 0.
            if (desde < modelo.size())
                esperado = t.isEmpty() ? static_cast<std::int32_t>(desde + 1)
                                       : static_cast<std::int32_t>(
                                             modelo.indexOf(t, desde, modo ? Qt::CaseInsensitive : Qt::CaseSensitive) + 1);
            if (p != esperado)
                fuzz::Falla("Find", QStringLiteral("%1 en vez de %2").arg(p).arg(esperado));
            break;
        }
        case 5:
            sb.HeapMinimize();
            // At most one chunk of slack may remain, but existing slack must not vanish entirely.
            // With length 32, capacity 64 and chunk 16, results from 33 to 48 pass.
            if (sb.Capacity() - sb.Length() > sb.ChunkSize() || (capacidad > sb.Length() && sb.Capacity() == sb.Length()))
                fuzz::Falla("HeapMinimize");
            Comparar(sb, modelo, "HeapMinimize");
            break;
        case 6: {
            const QString t = l.Texto();
            sb.setTheString(t);
            modelo = t;
            Comparar(sb, modelo, "TheString");
            break;
        }
        case 7:
            sb.Clear();
            modelo.clear();
            // Clearing releases the whole capacity but keeps the configured chunk size.
            if (sb.Capacity() != 0 || sb.ChunkSize() != trozo)
                fuzz::Falla("Clear");
            Comparar(sb, modelo, "Clear");
            break;
        // Operations 8 and 9 both land here. Sizes range from -4 to 67, and a rejected one must
        // raise error 5 and leave the previous size.
        default: {
            const std::int32_t n = l.Entero(64);
            try {
                sb.setChunkSize(n);
                if (n < 1)
                    fuzz::Falla("ChunkSize menor que 1 aceptado");
            } catch (const vb::VbError& e) {
                if (e.Number() != 5 || n >= 1 || sb.ChunkSize() != trozo)
                    fuzz::Falla("ChunkSize rechazado sin motivo");
            }
            break;
        }
        }
    }
    return 0;
}
