/*
 * Turns a textured model into OBJ and MTL text and a PNG, and saves the three side by side. Write
 * makes the folder first, then encodes and saves each part. The parts find each other through the
 * model's name, which serves as file name, material name and texture reference, so it must be used
 * alike in both encoders.
 */
#include "apps/content-builder/ObjWriter.h"

#include <stb_image_write.h>

#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace content {

namespace {

// Adding zero turns -0 into 0, so equal models print equal text.
float Tidy(float f) { return f + 0.0f; }

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps "\n" as one byte on every platform, so equal text gives equal files.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file) {
        engine::Log::Error("Model: can't write {0}", path.string());
        return false;
    }
    return true;
}

}  // namespace

std::string ObjWriter::EncodeObj(const TexturedModel& model) {
    const MeshData& mesh = model.mesh;
    std::string out = fmt::format("# {0}: made by the content builder\nmtllib {0}.mtl\no {0}\n", model.name);
    for (const auto& p : mesh.positions) out += fmt::format("v {:.6g} {:.6g} {:.6g}\n", Tidy(p.x), Tidy(p.y), Tidy(p.z));
    for (const auto& t : mesh.uvs) out += fmt::format("vt {:.6g} {:.6g}\n", Tidy(t.x), Tidy(t.y));
    for (const auto& n : mesh.normals) out += fmt::format("vn {:.6g} {:.6g} {:.6g}\n", Tidy(n.x), Tidy(n.y), Tidy(n.z));
    out += fmt::format("usemtl {0}\ns off\n", model.name);
    // An attribute is referenced only if it has one entry per position, because each corner uses a
    // single index for v, vt and vn alike.
    const bool hasUv = mesh.uvs.size() == mesh.positions.size();
    const bool hasNormal = mesh.normals.size() == mesh.positions.size();
    // The bound skips an incomplete triple at the end: with 7 indices, two faces are written.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        out += "f";
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t v = mesh.indices[i + k] + 1;  // OBJ counts from 1
            if (hasUv && hasNormal) out += fmt::format(" {0}/{0}/{0}", v);
            else if (hasNormal) out += fmt::format(" {0}//{0}", v);
            else if (hasUv) out += fmt::format(" {0}/{0}", v);
            else out += fmt::format(" {0}", v);
        }
        out += "\n";
    }
    return out;
}

std::string ObjWriter::EncodeMtl(const TexturedModel& model) {
    // The newmtl name has to match the usemtl line of EncodeObj, or the faces lose their material.
    return fmt::format(
        "newmtl {0}\nKa 1 1 1\nKd 1 1 1\nKs 0 0 0\nd 1\nillum 1\nmap_Kd {0}.png\n", model.name);
}

bool ObjWriter::WritePng(const Image& image, const std::filesystem::path& path) {
    if (image.IsEmpty()) {
        engine::Log::Error("Model: can't write {0}: the image is empty", path.string());
        return false;
    }
    // Rows are packed without padding, so the stride is four bytes per pixel times the width.
    if (stbi_write_png(path.string().c_str(), image.Width(), image.Height(), 4, image.Pixels().data(),
                       image.Width() * 4) == 0) {
        engine::Log::Error("Model: can't write {0}", path.string());
        return false;
    }
    return true;
}

bool ObjWriter::Write(const TexturedModel& model, const std::filesystem::path& directory) {
    std::error_code error;
    // A folder that already exists sets no error here.
    std::filesystem::create_directories(directory, error);
    if (error) {
        engine::Log::Error("Model: can't make folder {0}: {1}", directory.string(), error.message());
        return false;
    }
    // All three are tried before the results are combined, so one failure doesn't keep the others
    // from being written or logged.
    const bool obj = WriteText(directory / (model.name + ".obj"), EncodeObj(model));
    const bool mtl = WriteText(directory / (model.name + ".mtl"), EncodeMtl(model));
    const bool png = WritePng(model.texture, directory / (model.name + ".png"));
    return obj && mtl && png;
}

}  // namespace content
