// Rebaking every pick collider of a rig after a pose change (the dragon has the most parts), and
// building the rig templates from data/.
#include <benchmark/benchmark.h>

#include "content/animal_rigs.h"
#include "content/vehicle_rigs.h"
#include "figures/gesto_dragon_controller.h"
#include "figures/gesto_vehicle_controller.h"
#include "platform/testing/harness.h"

namespace {

void rebakeDragon(benchmark::State& state) {
    plat::testing::Harness h;
    auto* dragon = plat::instantiate(content::buildDragon())->component<GestoDragonController>();
    plat::Node* tail = dragon->GetJointAtName("Tail2").get();
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.0f;
        tail->setLocalEuler({0, angle, 0});
        dragon->RefreshHighlightMesh();
    }
}
BENCHMARK(rebakeDragon)->Unit(benchmark::kMillisecond);

void rebakeCar(benchmark::State& state) {
    plat::testing::Harness h;
    auto* car = plat::instantiate(content::buildVehicle(8))->component<GestoVehicleController>();
    for (auto _ : state) car->RefreshHighlightMesh();
}
BENCHMARK(rebakeCar)->Unit(benchmark::kMillisecond);

void buildDragonTemplate(benchmark::State& state) {
    plat::testing::Harness h;
    for (auto _ : state) benchmark::DoNotOptimize(content::buildDragon());
}
BENCHMARK(buildDragonTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
