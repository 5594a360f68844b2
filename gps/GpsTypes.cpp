/*
 * Registers the field GPS's seven component types with the engine in one call; a type added to the
 * field GPS needs its own line in this list.
 */
#include "gps/GpsTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "gps/FarmGPSBytes.h"
#include "gps/GPSLinesBytes.h"
#include "gps/TerrainAnalyzer.h"
#include "gps/TerrainAnalyzerBytes.h"
#include "gps/VehicleWithWheelColliders.h"

void RegisterGpsTypes()
{
    engine::RegisterType<TerrainAnalyzerBytes>();
    engine::RegisterType<GPSLinesBytes>();
    engine::RegisterType<FarmGPSBytes>();
    engine::RegisterType<TerrainAnalyzer>();
    engine::RegisterType<GPSLines>();
    engine::RegisterType<FarmGPS>();
    engine::RegisterType<VehicleWithWheelColliders>();
}
