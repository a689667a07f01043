// The default sprite shader: texture × vertex colour × the material's colour.
// Other shaders that leave out their vertex stage get this one's.
#stage vertex
uniform mat4 _ViewProjection;
in vec2 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
out vec2 v_TexCoord;
out vec4 v_Color;
void main() {
  v_TexCoord = a_TexCoord;
  v_Color = a_Color;
  gl_Position = _ViewProjection * vec4(a_Position, 0.0, 1.0);
}

#stage fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_TexCoord;
in vec4 v_Color;
out vec4 o_Color;
void main() {
  o_Color = texture(_MainTex, v_TexCoord) * v_Color * _Color;
}
