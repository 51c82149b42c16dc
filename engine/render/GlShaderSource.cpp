/*
 * Builds the GLSL text for each pass: instanced meshes, cube faces, lines, screen quads, the
 * backdrop and the edge filter. Each public function returns one complete shader stage as a new
 * string, made of the version line, then the shared snippets that stage needs, then its own
 * declarations and main. Nothing here calls OpenGL or keeps state. The two stages of a pass meet
 * only through their in and out variables, so a name, type or flat qualifier changed in one must
 * change in the other. An edit to a shared snippet reaches every shader that joins it in.
 */
#include "engine/render/GlShaderSource.h"

#include <fmt/format.h>

#include "engine/render/CubeFace.h"

namespace engine::GlShaderSource {
namespace {

// GLSL allows only comments and white space before #version, so every builder puts this first. The
// newline ends the directive; without it the text that follows would run into it.
constexpr const char* kHeader = "#version 330 core\n";

// Shading shared by the mesh and cube-face programs. uShading follows
// ShadingKind: 0 lit, 1 unlit, 2 rainbow.
constexpr const char* kShading = R"(
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uShading;
uniform float uTime;

vec3 Hue(float h) {
    return clamp(abs(fract(h + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
}

vec3 Shade(vec3 base, vec3 n, vec3 world) {
    if (uShading == 1) return base;
    // The rainbow item's look: six bands of hue straight across the ball as
    // seen, running from the upper right to the lower left as on its icon.
    if (uShading == 2) base = Hue(floor((dot(n, vec3(0.54, 0.84, 0.0)) + 1.0) * 3.0) / 6.0 * 0.85);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    return base * (ambient + uLightColor * diffuse);
}
)";

// A little occlusion towards each face's rim, from the face's 0..1
// coordinates: neighbouring voxels that face the same way read as separate
// cubes, not as one flat sheet.
constexpr const char* kFaceRim = R"(
float FaceRim(vec2 uv) {
    vec2 e = min(uv, 1.0 - uv);
    return 1.0 - 0.22 * (1.0 - smoothstep(0.0, 0.3, min(e.x, e.y)));
}
// Faces seen almost edge-on are shaded down. The top of a one-voxel step,
// seen from just above, covers less than a pixel row; lit from above it is
// the brightest face there, and drawn at full strength it showed as a stray
// bright line between rows. Darkened, it reads as the crease it is, and a
// round target's outline darkens like a ball's.
float Grazing(vec3 n, vec3 world, vec3 eye) {
    return mix(0.72, 1.0, smoothstep(0.0, 0.45, dot(n, normalize(eye - world))));
}
)";

// The colour-aid symbols (CubeMark) as signed distances on a face's -1..1
// square, y up: a dark mark in a white outline, the same on every face.
constexpr const char* kCubeMarks = R"(
float MarkBox(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float MarkTriangle(vec2 p, float r) {
    const float k = 1.7320508;
    p.x = abs(p.x) - r;
    p.y = p.y + r / k;
    if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
    p.x -= clamp(p.x, -2.0 * r, 0.0);
    return -length(p) * sign(p.y);
}
float MarkStar(vec2 p, float r) {
    const float an = 3.1415927 / 5.0;
    const float en = 3.1415927 / 3.0;
    vec2 acs = vec2(cos(an), sin(an));
    vec2 ecs = vec2(cos(en), sin(en));
    float bn = mod(atan(p.x, p.y), 2.0 * an) - an;
    p = length(p) * vec2(cos(bn), abs(sin(bn)));
    p -= r * acs;
    p += ecs * clamp(-dot(p, ecs), 0.0, r * acs.y / ecs.y);
    return length(p) * sign(p.x);
}
float MarkHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return length(p - vec2(0.25, 0.75)) - 0.35355339;
    vec2 a = p - vec2(0.0, 1.0), b = p - 0.5 * max(p.x + p.y, 0.0);
    return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}
float MarkDrop(vec2 p, float r1, float r2, float h) {
    p.x = abs(p.x);
    float b = (r1 - r2) / h, a = sqrt(1.0 - b * b), k = dot(p, vec2(-b, a));
    if (k < 0.0) return length(p) - r1;
    if (k > a * h) return length(p - vec2(0.0, h)) - r2;
    return dot(p, vec2(a, b)) - r1;
}
float MarkDistance(int mark, vec2 p) {
    if (mark == 1) return length(p) - 0.42;
    if (mark == 2) return MarkTriangle(p - vec2(0.0, -0.08), 0.62);
    if (mark == 3) return MarkBox(p, vec2(0.44));
    if (mark == 4) return MarkStar(p - vec2(0.0, -0.04), 0.66);
    if (mark == 5) return (abs(p.x) + abs(p.y) - 0.74) * 0.70710678;
    if (mark == 6) return min(MarkBox(p, vec2(0.58, 0.17)), MarkBox(p, vec2(0.17, 0.58)));
    if (mark == 7) return MarkHeart(vec2(p.x, p.y + 0.6) * 0.95) / 0.95;
    if (mark == 8) return MarkDrop(p - vec2(0.0, -0.22), 0.38, 0.02, 0.78);
    return 1.0;
}
vec3 DrawMark(vec3 face, int mark, vec2 uv) {
    vec2 p = uv * 2.0 - 1.0;
    float d = MarkDistance(mark, p);
    float aa = max(fwidth(d), 1e-4);
    float inside = 1.0 - smoothstep(-aa, aa, d);
    float outline = 1.0 - smoothstep(0.16 - aa, 0.16 + aa, d);
    return mix(mix(face, vec3(1.0), outline), vec3(0.09, 0.09, 0.12), inside);
}
)";

// Per-instance affine model matrix as three rows.
constexpr const char* kInstanceTransform = R"(
vec3 ToWorld(vec4 r0, vec4 r1, vec4 r2, vec3 p) {
    vec4 h = vec4(p, 1.0);
    return vec3(dot(r0, h), dot(r1, h), dot(r2, h));
}
vec3 ToWorldDirection(vec4 r0, vec4 r1, vec4 r2, vec3 d) {
    return vec3(dot(r0.xyz, d), dot(r1.xyz, d), dot(r2.xyz, d));
}
)";

// Writes one member of the six cube face frames as a GLSL constant array, so that the shader and
// the C++ table agree on what a face number means. Member 0 picks n, 1 picks u and any other value
// picks v.
std::string Vec3Array(const char* name, int member) {
    std::string out = fmt::format("const vec3 {0}[6] = vec3[6](", name);
    for (int f = 0; f < 6; ++f) {
        // The array keeps the table's order, and the cube-face shader indexes it with the face
        // number stored in each record. Reordering the table therefore changes what stored numbers
        // mean.
        const CubeFaceFrame& frame = kCubeFaceFrames[f];
        const Vec3& v = member == 0 ? frame.n : (member == 1 ? frame.u : frame.v);
        // One decimal always prints a decimal point, so each value is a float literal: (0, -1, 0)
        // becomes vec3(0.0, -1.0, 0.0). It also rounds, so a component such as 0.25 would not
        // survive. The sixth entry closes the constructor, because GLSL accepts no trailing comma
        // there.
        out += fmt::format("vec3({0:.1f}, {1:.1f}, {2:.1f}){3}", v.x, v.y, v.z, f < 5 ? ", " : ");\n");
    }
    return out;
}

// Where the face records are read from: a buffer texture, or rows of a 2D
// integer texture where buffer textures are missing (OpenGL ES 3.0).
std::string FaceRecords() {
    // The doubled braces are fmt escapes for single ones, and {0} is the row width in texels. The
    // 2D branch splits a linear index into column and row: were the width 1024, texel 1030 would
    // be column 6 of row 1. The upload has to fill rows of the same width, or faces read each
    // other's data. Both branches give FaceTexel the same signature, so the callers need not know
    // which is in use.
    return fmt::format(R"(
#ifdef GL_ES
uniform highp usampler2D uFaces;
uvec4 FaceTexel(int i) {{ return texelFetch(uFaces, ivec2(i % {0}, i / {0}), 0); }}
#else
uniform usamplerBuffer uFaces;
uvec4 FaceTexel(int i) {{ return texelFetch(uFaces, i); }}
#endif
)", kFaceRecordRowTexels);
}

}  // namespace

// Places a mesh instance in the world. Normals go through the same three rows as positions,
// without the translation, so they stay perpendicular to the surface under rotation and uniform
// scale but not under uneven scale. Their length may change here; the fragment stage normalises
// them.
std::string MeshVertex() {
    // The location numbers are a contract with the vertex array setup: 0 to 2 describe the mesh
    // vertex, 3 to 6 the instance, whose values must advance once per instance.
    return std::string(kHeader) + kInstanceTransform + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = ToWorld(iRow0, iRow1, iRow2, aPosition);
    vNormal = ToWorldDirection(iRow0, iRow1, iRow2, aNormal);
    vUv = aUv;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";
}

namespace {
// TEXTURED is defined as 0 rather than left out because the shaders test it with #if, and GLSL,
// unlike C, does not take an undefined name there as 0.
const char* SamplingDefine(Sampling sampling) {
    return sampling == Sampling::Textured ? "#define TEXTURED 1\n" : "#define TEXTURED 0\n";
}
}  // namespace

// Lights each pixel and passes alpha through unshaded and not premultiplied. With uCubeRim set,
// the mesh's UVs must run 0 to 1 across each face, since FaceRim measures the distance to the rim
// from them. It gives 0.78 at the rim and 1.0 from 0.3 inwards; Grazing falls to 0.72 edge-on, so
// the two together darken to about 0.56 at most. Unlit meshes skip both.
std::string MeshFragment(Sampling sampling) {
    return std::string(kHeader) + SamplingDefine(sampling) + kShading + kFaceRim + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uTwoSided;
uniform int uCubeRim;  // the unit cube, drawn whole: shaded as its faces are
uniform vec3 uCameraPosition;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    // Winding is unknown for two-sided meshes: light the side facing the camera.
    if (uTwoSided == 1 && dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
#if TEXTURED
    vec4 base = texture(uTexture, vUv) * vColor;
#else
    vec4 base = vColor;
#endif
    oColor = vec4(Shade(base.rgb, n, vWorld), base.a);
    if (uCubeRim == 1 && uShading != 1) oColor.rgb *= FaceRim(vUv) * Grazing(n, vWorld, uCameraPosition);
}
)";
}

// The index buffer must number vertices four to a face, with corners in the order (-,-), (+,-),
// (-,+), (+,+). With uFirstFace 10, vertex 14 is corner 2 of face 13: its record starts at texel
// 52, and st is (-1, 1). Texels 52 to 54 hold the model rows; 55 holds the colour with red in the
// lowest byte, then the face number, which must be 0 to 5, then the mark.
std::string CubeFaceVertex() {
    // Each visible face is one 64-byte record in a buffer texture: the cube's
    // model rows, its colour and the face. The face's four corners come from
    // gl_VertexID, so faces are drawn in one indexed call with no vertex
    // attributes; software rasterisers run far faster this way than with
    // thousands of four-vertex instances.
    return std::string(kHeader) + kShading + kInstanceTransform + FaceRecords() + Vec3Array("kNormal", 0) +
           Vec3Array("kU", 1) + Vec3Array("kV", 2) + R"(
uniform int uFirstFace;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
flat out vec3 vNormal;
flat out float vEdgeShade;
flat out int vMark;
void main() {
    int record = (uFirstFace + (gl_VertexID >> 2)) * 4;
    vec4 r0 = uintBitsToFloat(FaceTexel(record));
    vec4 r1 = uintBitsToFloat(FaceTexel(record + 1));
    vec4 r2 = uintBitsToFloat(FaceTexel(record + 2));
    uvec4 extra = FaceTexel(record + 3);
    vec4 color = vec4(uvec4(extra.x, extra.x >> 8u, extra.x >> 16u, extra.x >> 24u) & 255u) / 255.0;
    int f = int(extra.y);
    vMark = int(extra.z);
    int corner = gl_VertexID & 3;
    vec2 st = vec2(float(corner & 1), float((corner >> 1) & 1)) * 2.0 - 1.0;
    vec3 local = 0.5 * (kNormal[f] + st.x * kU[f] + st.y * kV[f]);
    vec3 world = ToWorld(r0, r1, r2, local);
    vec3 n = normalize(ToWorldDirection(r0, r1, r2, kNormal[f]));
    // A face is flat and the light directional, so lighting per vertex is exact.
    vColor = vec4(Shade(color.rgb, n, world), color.a);
    vUv = st * 0.5 + 0.5;
    vWorld = world;
    vNormal = n;
    vEdgeShade = uShading == 1 ? 0.0 : 1.0;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";
}

// Lighting is already in vColor, so a texture multiplies the lit colour. This stage has no
// uShading; vEdgeShade carries the choice, and 0 turns rim and grazing shading off for unlit
// faces. The mark is drawn last so that its dark and white stay the same on every face. Mark 0
// draws nothing, and a number above 8 gets distance 1.0, beyond the 0.16 outline, which also
// leaves the face unchanged.
std::string CubeFaceFragment(Sampling sampling) {
    return std::string(kHeader) + SamplingDefine(sampling) + kFaceRim + kCubeMarks + R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
flat in vec3 vNormal;
flat in float vEdgeShade;
flat in int vMark;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
out vec4 oColor;
void main() {
#if TEXTURED
    oColor = texture(uTexture, vUv) * vColor;
#else
    oColor = vColor;
#endif
    oColor.rgb *= mix(1.0, FaceRim(vUv) * Grazing(vNormal, vWorld, uCameraPosition), vEdgeShade);
    if (vMark > 0) oColor.rgb = DrawMark(oColor.rgb, vMark, vUv);
}
)";
}

// Vertices arrive in world space, with no model matrix, and nothing here widens a line, so its
// shape must already be in the vertices.
std::string LineVertex() {
    return std::string(kHeader) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

// There is no untextured build, so a texture must be bound for every line; a plain white one
// leaves the vertex colour as it is. Alpha is not premultiplied here, unlike in QuadFragment, so
// the two need different blend functions.
std::string LineFragment() {
    return std::string(kHeader) + R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
}
)";
}

// One instance is one quad, its corners taken from gl_VertexID 0 to 3 in triangle-strip order.
// iRect is the area drawn and iFill the shape within it. With a fill from x 10 to 30, a rect from
// 0 to 40 and UVs 0 to 1, t runs from -0.5 to 1.5, so the texture still fits the fill exactly. The
// lower bound of 1e-6 avoids dividing by zero when a fill has no width or height.
std::string QuadVertex() {
    // iTurn holds a rotation's cosine and sine, then an offset: (1, 0, 0, 0) leaves the quad in
    // place, while all zeros would collapse it to a point. Pixel y 0 maps to -1, the bottom of
    // clip space, so y counts upwards.
    return std::string(kHeader) + R"(
layout(location = 0) in vec4 iRect;
layout(location = 1) in vec4 iFill;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iColor;
layout(location = 4) in vec4 iOutline;
layout(location = 5) in vec4 iShadow;
layout(location = 6) in vec4 iParams;
layout(location = 7) in vec2 iShadowOffset;
layout(location = 8) in vec4 iClip;
layout(location = 9) in vec4 iTurn;
uniform vec2 uViewport;
out vec2 vPixel;
out vec2 vScreen;
out vec2 vUv;
flat out vec4 vFill;
flat out vec4 vColor;
flat out vec4 vOutline;
flat out vec4 vShadow;
flat out vec4 vParams;
flat out vec2 vShadowOffset;
flat out vec4 vClip;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vPixel = mix(iRect.xy, iRect.zw, corner);
    // Linear in the pixel position, so it extends past the fill into the shadow.
    vec2 t = (vPixel - iFill.xy) / max(iFill.zw - iFill.xy, vec2(1e-6));
    vUv = mix(iUv.xy, iUv.zw, t);
    vFill = iFill;
    vColor = iColor;
    vOutline = iOutline;
    vShadow = iShadow;
    vParams = iParams;
    vShadowOffset = iShadowOffset;
    vClip = iClip;
    // The shape is shaded in the quad's own (unturned) pixels.
    vScreen = vec2(iTurn.x * vPixel.x - iTurn.y * vPixel.y, iTurn.y * vPixel.x + iTurn.x * vPixel.y) + iTurn.zw;
    gl_Position = vec4(vScreen / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// Clipping uses turned screen pixels, so the clip rectangle stays upright when the quad turns.
// Distances are in pixels and negative inside: coverage is 1 at -0.5, a half at 0 and 0 at 0.5.
// The outline lies inside the edge. The shadow goes beneath the shape: shape alpha 0.5 over shadow
// alpha 0.4 adds 0.2, giving 0.7. Its colour is added before a changes, as both sums need the
// shape's own alpha. Softness is at least 0.5 because smoothstep is undefined when its edges are
// equal.
std::string QuadFragment() {
    // Output is premultiplied by alpha.
    return std::string(kHeader) + R"(
in vec2 vPixel;
in vec2 vScreen;
in vec2 vUv;
flat in vec4 vFill;
flat in vec4 vColor;
flat in vec4 vOutline;
flat in vec4 vShadow;
flat in vec4 vParams;  // corner radius, outline width, shadow softness, rounded
flat in vec2 vShadowOffset;
flat in vec4 vClip;
uniform sampler2D uTexture;
out vec4 oColor;

float RoundedBoxDistance(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    if (any(lessThan(vScreen, vClip.xy)) || any(greaterThan(vScreen, vClip.zw))) discard;
    vec4 fill = texture(uTexture, vUv) * vColor;
    if (vParams.w < 0.5) {
        oColor = vec4(fill.rgb * fill.a, fill.a);
        return;
    }
    vec2 centre = (vFill.xy + vFill.zw) * 0.5;
    vec2 halfSize = (vFill.zw - vFill.xy) * 0.5;
    float d = RoundedBoxDistance(vPixel - centre, halfSize, vParams.x);
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    vec4 shape = fill;
    if (vParams.y > 0.0) shape = mix(fill, vOutline, clamp(d + vParams.y + 0.5, 0.0, 1.0));
    float a = shape.a * coverage;
    vec3 rgb = shape.rgb * a;
    if (vShadow.a > 0.0) {
        float ds = RoundedBoxDistance(vPixel - centre - vShadowOffset, halfSize, vParams.x);
        float soft = max(vParams.z, 0.5);
        float sa = vShadow.a * (1.0 - smoothstep(-soft, soft, ds));
        rgb += vShadow.rgb * sa * (1.0 - a);
        a += sa * (1.0 - a);
    }
    oColor = vec4(rgb, a);
}
)";
}

// Takes three vertices and no attributes. IDs 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), so
// vHeight is 0 at the bottom of the screen and 1 at the top. Depth comes out as exactly 1.0, so
// against a buffer cleared to 1.0 the depth test must accept equal values or no backdrop appears.
std::string BackdropVertex() {
    return std::string(kHeader) + R"(
out float vHeight;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = p.y;
    // On the far plane: drawn after opaque geometry, it shades only the
    // pixels nothing covers.
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";
}

// Blends all four channels, so the alpha of both colours reaches the target too.
std::string BackdropFragment() {
    return std::string(kHeader) + R"(
in float vHeight;
uniform vec4 uBottom;
uniform vec4 uTop;
out vec4 oColor;
void main() {
    oColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0));
}
)";
}

// Passes no coordinates on, because the fragment stage takes its texel from gl_FragCoord. The
// viewport must therefore start at the origin and be no larger than the scene texture.
std::string EdgeFilterVertex() {
    return std::string(kHeader) + R"(
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// The weights add up to 1 (0.5 plus four times 0.125), which keeps overall brightness. At a
// straight edge between 1 and 0 the bright pixel becomes 0.875 and the dark one 0.125. Neighbours
// are clamped because texelFetch outside the texture is undefined; a border pixel counts itself
// again instead. The scene must not be the texture being drawn to, since each pixel reads its
// neighbours' unfiltered values.
std::string EdgeFilterFragment() {
    // Each pixel takes an eighth of each of its four neighbours. Faces are
    // flat colours, so inside them nothing changes, while each staircase edge
    // turns into a ramp a pixel wide. Five whole-pixel fetches and no
    // branches: a software rasteriser pays per fetch, filtered ones most.
    return std::string(kHeader) + R"(
uniform sampler2D uScene;
out vec4 oColor;
vec3 At(ivec2 p, ivec2 last) { return texelFetch(uScene, clamp(p, ivec2(0), last), 0).rgb; }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uScene, 0) - 1;
    vec3 m = texelFetch(uScene, p, 0).rgb;
    vec3 around = At(p + ivec2(0, 1), last) + At(p + ivec2(0, -1), last) + At(p + ivec2(1, 0), last) +
                  At(p + ivec2(-1, 0), last);
    oColor = vec4(m * 0.5 + around * 0.125, 1.0);
}
)";
}

}  // namespace engine::GlShaderSource
