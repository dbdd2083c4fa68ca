// Comment spans of Java files by javac's own scanner (jdk.compiler's JavaTokenizer, as javac 17
// reads a file): the scanner steps over white space and comments only, so the text between one
// token's end and the next one's start is comment where it is not white space, and that span is
// printed whole. A file the scanner reports an error in is rejected. Reads paths on standard
// input, one a line; prints per file "OK TAB path TAB spans" (byte ranges start-end, comma
// separated) or "ERR TAB path TAB reason".
import com.sun.tools.javac.file.JavacFileManager;
import com.sun.tools.javac.parser.Scanner;
import com.sun.tools.javac.parser.ScannerFactory;
import com.sun.tools.javac.parser.Tokens;
import com.sun.tools.javac.util.Context;
import com.sun.tools.javac.util.Log;
import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticListener;
import javax.tools.JavaFileObject;

public class JavaComments {
  // The file as javac reads it with -encoding UTF-8; one that is not UTF-8, a byte a character.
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
    List<String> errors = new ArrayList<>();
    Context context = new Context();
    context.put(DiagnosticListener.class, (DiagnosticListener<JavaFileObject>) diagnostic -> {
      if (diagnostic.getKind() == Diagnostic.Kind.ERROR) errors.add("line " + diagnostic.getLineNumber() + ": " + diagnostic.getCode());
    });
    // The scanner's errors are reported against the file, so the log is given it.
    JavacFileManager files = new JavacFileManager(context, true, StandardCharsets.UTF_8);
    Log.instance(context).useSource(files.getJavaFileObjects(path).iterator().next());
    Scanner scanner = ScannerFactory.instance(context).newScanner(text, false);
    StringBuilder out = new StringBuilder();
    int end = 0;
    for (;;) {
      scanner.nextToken();
      Tokens.Token token = scanner.token();
      int start = token.kind == Tokens.TokenKind.EOF ? text.length() : token.pos;
      if (start > end && !text.substring(end, start).isBlank()) {
        if (out.length() > 0) out.append(',');
        out.append(toByte(text, end, wide)).append('-').append(toByte(text, start, wide));
      }
      if (token.kind == Tokens.TokenKind.EOF) break;
      end = token.endPos;
    }
    if (!errors.isEmpty()) throw new Exception(errors.get(0));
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
        out.append("ERR\t").append(path).append('\t').append((error.getMessage() != null ? error.getMessage() : error.toString()).split("\n")[0]).append('\n');
      }
    }
    System.out.print(out);
  }
}
