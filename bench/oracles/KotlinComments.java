// Comment spans of Kotlin files by the Kotlin compiler's own lexer (KotlinLexer of Debian's
// kotlin-compiler.jar): its comment tokens, KDoc and a #! line among them. A file in which the
// lexer finds a character it does not know is rejected. Reads paths on standard input, one a
// line; prints per file "OK TAB path TAB spans" (byte ranges start-end, comma separated) or
// "ERR TAB path TAB reason".
import com.intellij.psi.TokenType;
import com.intellij.psi.tree.IElementType;
import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import org.jetbrains.kotlin.lexer.KotlinLexer;
import org.jetbrains.kotlin.lexer.KtTokens;

public class KotlinComments {
  // The file as kotlinc reads it, UTF-8; one that is not UTF-8, a byte a character.
  static String text(byte[] bytes) {
    try {
      return StandardCharsets.UTF_8.newDecoder().onMalformedInput(CodingErrorAction.REPORT)
          .decode(ByteBuffer.wrap(bytes)).toString();
    } catch (CharacterCodingException notUtf8) {
      return new String(bytes, StandardCharsets.ISO_8859_1);
    }
  }

  static String spans(String path) throws Exception {
    byte[] bytes = Files.readAllBytes(Paths.get(path));
    String text = text(bytes);
    boolean wide = text.length() != bytes.length;
    KotlinLexer lexer = new KotlinLexer();
    lexer.start(text);
    StringBuilder out = new StringBuilder();
    for (IElementType type; (type = lexer.getTokenType()) != null; lexer.advance()) {
      if (type == TokenType.BAD_CHARACTER) {
        long line = text.substring(0, lexer.getTokenStart()).chars().filter(c -> c == '\n').count() + 1;
        throw new Exception("a character the lexer does not know at line " + line);
      }
      if (KtTokens.COMMENTS.contains(type)) {
        if (out.length() > 0) out.append(',');
        out.append(toByte(text, lexer.getTokenStart(), wide)).append('-').append(toByte(text, lexer.getTokenEnd(), wide));
      }
    }
    return out.toString();
  }

  static int toByte(String text, int at, boolean wide) {
    return wide ? text.substring(0, at).getBytes(StandardCharsets.UTF_8).length : at;
  }

  public static void main(String[] args) throws Exception {
    BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
    StringBuilder out = new StringBuilder();
    for (String path; (path = in.readLine()) != null; ) {
      try {
        String found = spans(path);
        out.append("OK\t").append(path).append('\t').append(found).append('\n');
      } catch (Exception error) {
        out.append("ERR\t").append(path).append('\t').append(error.getMessage().split("\n")[0]).append('\n');
      }
    }
    System.out.print(out);
  }
}
