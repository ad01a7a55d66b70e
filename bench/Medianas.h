#pragma once
// Corrida de los benchmarks de un programa con las repeticiones intercaladas, y la mediana
// de cada uno (o el tiempo de la corrida si no hay repeticiones), por nombre de función.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

class InformeMedianas : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> tiempos;

    void ReportRuns(const std::vector<Run>& corridas) override
    {
        for (const auto& r : corridas) {
            if (r.run_type == Run::RT_Iteration && r.repetitions <= 1)
                tiempos[r.run_name.function_name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                tiempos[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(corridas);
    }
};

// Las repeticiones de las pruebas se intercalan (salvo que los argumentos digan otra cosa):
// la carga de la máquina en un momento cae sobre todas y no sobre la razón entre ellas.
inline std::map<std::string, double> CorrerMedianas(std::vector<char*> args)
{
    std::string intercalar = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(),
                     [](const char* a) { return std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0; }))
        args.push_back(intercalar.data());
    int cuantos = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&cuantos, args.data());
    InformeMedianas informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return informe.tiempos;
}

// La razón entre dos medianas; negativa si falta alguna.
inline double Razon(const std::map<std::string, double>& tiempos, const std::string& arriba, const std::string& abajo)
{
    const auto a = tiempos.find(arriba);
    const auto b = tiempos.find(abajo);
    if (a == tiempos.end() || b == tiempos.end() || b->second <= 0)
        return -1;
    return a->second / b->second;
}

// La mediana de unos tiempos medidos a mano (el promedio de los dos del medio si son pares);
// negativa si no hay ninguno.
inline double Mediana(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace bench
