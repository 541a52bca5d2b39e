#include "kalvix/foundation/industry_customizer.h"

#include <memory>

namespace {

std::unique_ptr<CIndustryCustomizer> g_customizer;

} // namespace

int CIndustryResource::GetIdForIndustry(int industry) const
{
    for (const SResourceEntryStruct& entry : m_entries)
        if (entry.industry == industry)
            return entry.substituteId;
    return m_baseId;
}

CIndustryCustomizer::~CIndustryCustomizer()
{
    for (CIndustryResource* resource : m_resources)
        delete resource;
}

void CIndustryCustomizer::RegisterResource(int baseId, int kind)
{
    auto resource = std::make_unique<CIndustryResource>(baseId, kind);
    m_resources.push_back(resource.get());
    resource.release();
}

void CIndustryCustomizer::AddSubstitution(int baseId, int substituteId, int industry, int kind)
{
    for (CIndustryResource* resource : m_resources)
        if (resource->GetBaseId() == baseId && resource->GetKind() == kind) {
            resource->AddEntry(substituteId, industry);
            return;
        }
}

int CIndustryCustomizer::GetResourceId(int id, int kind) const
{
    for (const CIndustryResource* resource : m_resources)
        if (resource->GetBaseId() == id && resource->GetKind() == kind)
            return resource->GetIdForIndustry(m_industry);
    return id;
}

void CreateIndustryCustomizer(int industry)
{
    g_customizer = std::make_unique<CIndustryCustomizer>(industry);
}

void DeleteIndustryCustomizer()
{
    g_customizer.reset();
}

CIndustryCustomizer* GetIndustryCustomizer()
{
    return g_customizer.get();
}

void RegisterIndustryResource(int baseId, int kind)
{
    if (g_customizer)
        g_customizer->RegisterResource(baseId, kind);
}

void AddIndustrySubstitution(int baseId, int substituteId, int industry, int kind)
{
    if (g_customizer)
        g_customizer->AddSubstitution(baseId, substituteId, industry, kind);
}

int GetIndustryResourceId(int id, int kind)
{
    return g_customizer ? g_customizer->GetResourceId(id, kind) : id;
}

namespace {

struct KilnFurnaceRow { int base, kiln, furnace; };

// Texts with a kiln variant and one variant shared by furnace and solar.
const KilnFurnaceRow kKilnFurnaceSolarTexts[] = {
    {345, 2260, 2261}, {358, 2262, 2263}, {361, 2264, 2265}, {365, 2266, 2267}, {116, 2268, 2269},
    {119, 2270, 2271}, {120, 2272, 2273}, {374, 2274, 2275}, {480, 2276, 2277}, {481, 2278, 2279},
    {482, 2280, 2281}, {484, 2282, 2283}, {486, 2284, 2285}, {488, 2286, 2287}, {490, 2288, 2289},
    {491, 2290, 2291}, {32858, 2292, 2293}, {533, 2296, 2297}, {542, 2298, 2299}, {174, 1896, 1897},
    {544, 2300, 2301}, {546, 2302, 2303}, {580, 2304, 2305}, {638, 2306, 2307}, {646, 2308, 2309},
    {650, 2310, 2311}, {652, 2312, 2313}, {665, 2314, 2315}, {666, 2316, 2317}, {678, 2318, 2319},
    {800, 2320, 2321}, {825, 2322, 2323}, {826, 2324, 2325}, {850, 2326, 2327}, {870, 2328, 2329},
    {876, 2330, 2331}, {878, 2332, 2333}, {917, 2334, 2335}, {923, 2336, 2337}, {963, 2338, 2339},
    {1009, 2340, 2341}, {1096, 2342, 2343}, {1135, 2344, 2345}, {1136, 2346, 2347}, {1170, 2348, 2349},
    {1216, 2350, 2351}, {1217, 2352, 2353}, {1236, 1238, 1239}, {1241, 2354, 2355}, {1283, 2356, 2357},
    {1298, 2358, 2359}, {1301, 2360, 2361}, {1310, 2362, 2363}, {1317, 2364, 2365}, {1323, 2366, 2367},
    {1341, 2368, 2369}, {1356, 2370, 2371}, {1374, 2372, 2373}, {2098, 2099, 2100}, {2092, 2093, 2094},
    {2095, 2096, 2097}, {2101, 2102, 2103}, {2104, 2105, 2106}, {2107, 2108, 2109}, {2110, 2111, 2112},
    {2113, 2114, 2115}, {2116, 2117, 2118}, {566, 568, 568}, {2122, 2123, 2124}, {2125, 2126, 2127},
    {2128, 2129, 2130}, {2131, 2132, 2133}, {2854, 2855, 2856}, {2134, 2135, 2136}, {2374, 2375, 2376},
    {2137, 2138, 2139}, {2140, 2141, 2142}, {2377, 2378, 2379}, {2143, 2144, 2145}, {2146, 2147, 2148},
    {2149, 2150, 2151}, {2152, 2153, 2154}, {2155, 2156, 2157}, {2158, 2159, 2160}, {2161, 2162, 2163},
    {2164, 2165, 2166}, {2167, 2168, 2169}, {2170, 2171, 2172}, {2119, 2120, 2121},
};

const KilnFurnaceRow kKilnFurnaceSolarTextsTail[] = {
    {2230, 2231, 2232}, {2233, 2234, 2235}, {2236, 2237, 2238}, {2239, 2240, 2241}, {2242, 2243, 2244},
    {2245, 2246, 2247}, {2248, 2249, 2250}, {2251, 2252, 2253}, {2254, 2255, 2256}, {2257, 2258, 2259},
    {2380, 2381, 2382}, {2383, 2384, 2385}, {2386, 2387, 2388}, {1830, 1831, 1832}, {1887, 1889, 1888},
    {1909, 1910, 1911}, {1419, 1891, 1890}, {1892, 1894, 1893}, {1912, 1913, 1914},
};

// Texts with a kiln variant only.
const int kKilnTexts[][2] = {
    {2585, 539}, {1280, 541}, {935, 934}, {1250, 1306}, {549, 552}, {656, 657}, {654, 539}, {556, 554},
    {558, 559}, {509, 561}, {24407, 24413}, {1227, 1246}, {1251, 1309}, {33868, 539}, {1265, 1316},
    {33032, 33092}, {1313, 1318}, {1314, 1320}, {1315, 1322}, {900, 902}, {1833, 1834}, {1835, 1836},
};

struct FiveIndustryRow { int base, kind, oven, kiln, furnace, food, solar; };

const FiveIndustryRow kFiveIndustryResources[] = {
    {980, kIndustryResourcePicture, 3035, 3082, 4624, 3053, 3405},
    {1583, kIndustryResourcePicture, 3036, 3081, 4631, 3049, 3403},
    {1585, kIndustryResourcePicture, 3033, 3078, 4625, 3052, 1585},
    {988, kIndustryResourcePicture, 3034, 3080, 4632, 3054, 3404},
    {676, kIndustryResourceText, 676, 1152, 676, 1152, 1152},
};

void RegisterKilnFurnaceSolar(const KilnFurnaceRow& row)
{
    RegisterIndustryResource(row.base, kIndustryResourceText);
    AddIndustrySubstitution(row.base, row.kiln, 2, kIndustryResourceText);
    AddIndustrySubstitution(row.base, row.furnace, 3, kIndustryResourceText);
    AddIndustrySubstitution(row.base, row.furnace, 5, kIndustryResourceText);
}

} // namespace

void RegisterIndustrySubstitutionTable()
{
    for (const KilnFurnaceRow& row : kKilnFurnaceSolarTexts)
        RegisterKilnFurnaceSolar(row);
    for (int i = 0; i <= 18; ++i)
        RegisterKilnFurnaceSolar({2173 + 3 * i, 2174 + 3 * i, 2175 + 3 * i});
    for (const KilnFurnaceRow& row : kKilnFurnaceSolarTextsTail)
        RegisterKilnFurnaceSolar(row);

    for (const auto& row : kKilnTexts) {
        RegisterIndustryResource(row[0], kIndustryResourceText);
        AddIndustrySubstitution(row[0], row[1], 2, kIndustryResourceText);
    }

    for (const FiveIndustryRow& row : kFiveIndustryResources) {
        RegisterIndustryResource(row.base, row.kind);
        AddIndustrySubstitution(row.base, row.kiln, 2, row.kind);
        AddIndustrySubstitution(row.base, row.furnace, 3, row.kind);
        AddIndustrySubstitution(row.base, row.oven, 0, row.kind);
        AddIndustrySubstitution(row.base, row.food, 4, row.kind);
        AddIndustrySubstitution(row.base, row.solar, 5, row.kind);
    }
}

void RegisterFileDialogIndustryTexts()
{
    static const KilnFurnaceRow rows[] = {
        {24324, 24436, 24437}, {24325, 24438, 24439}, {24326, 24440, 24441},
        {24380, 24442, 24443}, {24403, 24444, 24445},
    };
    for (const KilnFurnaceRow& row : rows) {
        RegisterIndustryResource(row.base, kIndustryResourceText);
        AddIndustrySubstitution(row.base, row.kiln, 2, kIndustryResourceText);
        AddIndustrySubstitution(row.base, row.furnace, 3, kIndustryResourceText);
    }
}
