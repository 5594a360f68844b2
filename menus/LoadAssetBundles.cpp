/*
 * Requests the asset pack at start, polls the request once per frame while writing its progress to
 * the log and the label, and replaces the progress line with an error if the request ends in one.
 */
#include "menus/LoadAssetBundles.h"

#include "engine/platform/Ads.h"
#include "engine/runtime/Log.h"
#include "engine/text/Format.h"

using namespace engine;

void LoadAssetBundles::Reflect(TypeInfo<LoadAssetBundles>& type)
{
    type.Field("progress", &LoadAssetBundles::progress);
}

void LoadAssetBundles::Start() { StartCoroutine(Fetch()); }

Routine LoadAssetBundles::Fetch()
{
    auto request = AssetPackService::RetrieveAssetPack(kPackName);
    while (!request->IsDone())
    {
        // Brazilian formatting uses a decimal comma and P1 multiplies by 100, so a progress of
        // 0.425 reads as 42,5 percent.
        const std::string line =
            Format(Culture::PtBR(), "Baixando {0}: {1:P1}", kPackName, request->DownloadProgress());
        Log::Info(line);
        if (Text* t = progress.get())
            t->text = line;
        co_await NextFrame{};
    }
    // Checked only after the loop, when the request has its final result; success leaves the last
    // progress line standing.
    if (request->Error() != AssetPackError::NoError)
    {
        const std::string line = std::string("Erro ao carregar bundle: ") + AssetPackErrorName(request->Error());
        Log::Error(line);
        // The label says so too: a frozen progress line would read as a download still running.
        if (Text* t = progress.get())
            t->text = line;
    }
}
