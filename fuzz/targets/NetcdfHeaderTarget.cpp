// The netCDF classic header walk alone, and the typed value reads of every
// variable it lists: the first values, the last ones and the characters,
// through the record layout that the header gives.
#include <vector>

#include "fuzz/targets/FuzzTargets.h"
#include "readers/netcdf/NetcdfClassic.h"

namespace fuzz {

namespace {

class EveryItem : public netcdf::NcHeaderVisitor {
public:
    void OnNumRecs(int64_t numrecs) override { seen += numrecs != 0; }
    void OnDimension(const netcdf::NcDimension& d) override { seen += d.length != 0; }
    void OnGlobalAttribute(const netcdf::NcAttribute& a) override {
        seen += netcdf::AttributeText(a, 99).size();
    }
    void OnVariable(const netcdf::NcVariable& v) override { seen += v.count != 0; }
    size_t seen = 0;
};

} // namespace

void RunNetcdfHeader(const uint8_t* data, size_t size) {
    CFile file(std::make_shared<const Bytes>(data, data + size), "/data/RUN1.CDF");
    const netcdf::NcReadResult result = netcdf::ReadNcHeader(file);
    if (result.status != netcdf::NcStatus::Ok) {
        return;
    }
    EveryItem visitor;
    netcdf::VisitNcHeader(result.header, visitor);

    const netcdf::NcData values(file, result.header);
    std::vector<double> numbers;
    for (const netcdf::NcVariable& v : result.header.variables) {
        values.Numbers(v, 0, 16, numbers);
        values.Numbers(v, v.count - 4, 8, numbers);
        (void)values.Number(v, v.count / 2);
        (void)values.Number(v, v.valuesPerRecord);
        (void)values.Chars(v, 0, 64);
        (void)values.Chars(v, v.count - 8, 64);
        for (const netcdf::NcAttribute& a : v.attributes) {
            visitor.OnGlobalAttribute(a);
        }
    }
}

} // namespace fuzz
